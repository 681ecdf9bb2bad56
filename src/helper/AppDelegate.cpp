// Lumbrest: every 2.0 s it looks for the main program and launches it when it
// is missing; it quits only on the main program's stop command.
#include "helper/AppDelegate.h"

#include <map>
#include <string>

#include "platform/format.h"

namespace lumbrest {
namespace {

const char* const kMainBundleId = "com.quorvel.Calmora-Simple";
const char* const kStopCommand = "VDVWKVKQSEAYNZJ";
constexpr double kWatchInterval = 2.0;
constexpr double kFirstRecheck = 1.0;
constexpr double kLaunchSettle = 3.0;
// Lumbrest.app / LoginItems / Library / Contents lie between us and the main bundle.
constexpr int kComponentsAboveMainBundle = 4;

bool mainIsRunning(platform::Application& app) {
  return platform::isApplicationRunning(app.sharedWorkspace(), kMainBundleId);
}

// The check lunchMasterApp repeats: it leaves its answer in the log.
bool checkAndLog(platform::Application& app) {
  const bool found = mainIsRunning(app);
  app.log(platform::stringWithFormat("runing=%d", found ? 1 : 0));
  return found;
}

std::string mainBundlePath(platform::Application& app) {
  std::string path = app.mainBundle().bundlePath();
  for (int i = 0; i < kComponentsAboveMainBundle; ++i) path = platform::stringByDeletingLastPathComponent(path);
  return path;
}

}  // namespace

AppDelegate::AppDelegate(platform::Application& app) : platform::Controller("AppDelegate"), app_(app) {}

void AppDelegate::applicationDidFinishLaunching(platform::Sender) {
  // Only the main program's own stop command ends us, whoever else posts the name.
  app_.distributedCenter().addObserver(kStopCommand, std::string(kMainBundleId),
                                       [this](const platform::Notification&) { terminatingMe(); });
  myTimer = app_.currentRunLoop().scheduledRepeatingTimer(
      kWatchInterval, [this](platform::Timer& timer) { startTheTimer(timer); });
}

void AppDelegate::startTheTimer(platform::Timer&) {
  if (mainIsRunning(app_)) return;
  app_.log("I found main app not running, launch it.");
  lunchMasterApp();
}

bool AppDelegate::lunchMasterApp() {
  if (checkAndLog(app_)) return true;
  // The main program may be on its way already (started by a login or a user).
  app_.currentRunLoop().runUntilDate(kFirstRecheck);
  if (checkAndLog(app_)) return true;
  app_.log("launch attempt 2nd");

  platform::OpenConfiguration configuration;
  configuration.environment = std::map<std::string, std::string>{};
  configuration.promptsUserIfNeeded = true;
  platform::Application* app = &app_;
  app_.sharedWorkspace().openApplicationAtURL(
      mainBundlePath(app_), configuration,
      [app](const std::optional<platform::RunningApplication>&, const std::optional<platform::Error>& error) {
        if (error) app->log(platform::stringWithFormat("Failed to run the app: %@", error->localizedDescription));
      });

  app_.currentRunLoop().runUntilDate(kLaunchSettle);
  if (checkAndLog(app_)) return true;
  return checkAndLog(app_);
}

void AppDelegate::terminatingMe() {
  app_.log("command received and I am terminating...");
  app_.terminate(nullptr);
}

platform::ControllerClasses controllerClasses() {
  return {{"AppDelegate", [](platform::Application& app) { return std::make_shared<AppDelegate>(app); }}};
}

int programMain(platform::Application& app, int argc, char** argv) { return app.applicationMain(argc, argv); }

}  // namespace lumbrest
