// The main program's side of automatic start: keeps Lumbrest registered as
// login item and running while locked, tells it to quit on unlock, and lets
// the administrator switch automatic start off.
#include "shell/AppDelegate.h"
#include "shell/alerts.h"

namespace calmora {
namespace {

const char* const kHelperBundleId = "com.quorvel.Lumbrest";
// Lumbrest listens for exactly this name with our bundle identifier as object.
const char* const kStopCommand = "VDVWKVKQSEAYNZJ";
constexpr double kWatchInterval = 1.0;
constexpr double kRegistrationSettle = 1.0;
// Gives the helper time to quit before its registration is withdrawn.
constexpr double kQuitGrace = 0.2;

const char* const kResetMessage = "Auto Launching Alert";
const char* const kResetText =
    "You are to disable the auto launching feature of Calmora pro. If you are the administrator and installed "
    "Calmora pro on a Mac which used in public, you'd better keep this auto launching option on. Otherwise, user "
    "can dismiss the mute fuction by simply restarting the Mac.\n";

void stopTimer(const platform::TimerRef& timer) {
  if (timer && timer->isValid()) timer->invalidate();
}

void postStopCommand(platform::Application& app) {
  // Read now, not cached: the object must be whatever bundle we run from.
  app.distributedCenter().postNotification(kStopCommand, app.mainBundle().bundleIdentifier());
}

}  // namespace

void AppDelegate::forceLogin(platform::Sender) {
  // A lock can arrive while the watch runs (or while an earlier forceLogin
  // waits); one watch timer at a time, so stop whatever runs now and again
  // just before scheduling ours.
  stopTimer(myTimer);

  // Always off, then on: a stale registration would not start the helper.
  if (!app_.loginItems().setEnabled(kHelperBundleId, false)) app_.log("error on disabling auto launcher");
  app_.currentRunLoop().runUntilDate(kRegistrationSettle);
  if (!app_.loginItems().setEnabled(kHelperBundleId, true)) app_.log("error on enabling launcher");
  app_.currentRunLoop().runUntilDate(kRegistrationSettle);

  stopTimer(myTimer);
  // The watch guards a locked program only. An unlock that came during the
  // waits above told the helper to go, but the registration above started it
  // again: tell it once more, and start no watch, which would run on,
  // unlocked, until the next quit.
  if (statusItem->menu() != sMenu) {
    postStopCommand(app_);
    return;
  }
  myTimer = app_.currentRunLoop().scheduledRepeatingTimer(
      kWatchInterval, [this](platform::Timer& timer) { startTheTimer(timer); });
}

void AppDelegate::startTheTimer(platform::Timer&) {
  if (platform::isApplicationRunning(app_.sharedWorkspace(), kHelperBundleId)) return;
  app_.log("found launcher not running, launch it.");
  // Stopped before the waits of forceLogin so that the tick never re-enters.
  stopTimer(myTimer);
  forceLogin(this);
}

void AppDelegate::transferCommand(platform::Sender) {
  // The registration stays: the helper comes back at the next login.
  stopTimer(myTimer);
  postStopCommand(app_);
}

void AppDelegate::turnOffLauntcher(platform::Sender) {
  stopTimer(myTimer);
  postStopCommand(app_);
  app_.currentRunLoop().runUntilDate(kQuitGrace);
  if (app_.loginItems().setEnabled(kHelperBundleId, false)) return;

  app_.log("error on disabling auto launcher");
  runAlert(app_, "error", "error on turnning launcher off, please try it again", {"Got it"});
}

void AppDelegate::resetAutoLaunching(platform::Sender) {
  if (runAlert(app_, kResetMessage, kResetText, {"Cancel", "disable auto launching"}) ==
      platform::kAlertFirstButtonReturn)
    return;

  turnOffLauntcher(this);
  // neverStatement keeps its value: a later lock in this run registers again;
  // only the next start asks the question anew.
  defaults = &app_.standardUserDefaults();
  defaults->setInteger(0, "iStatement");
  defaults->synchronize();
  app_.beep();
}

}  // namespace calmora
