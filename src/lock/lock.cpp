// The lock sequence run at launch (and from the menu), and the unlock from the
// locked menu.
#include "lock/password_rules.h"
#include "lock/play_sound.h"
#include "shell/AppDelegate.h"

namespace calmora {
namespace {

const char* const kLockSound = "Submarine.aiff";

}  // namespace

void AppDelegate::applicationDidFinishLaunching(platform::Sender) { lockApp(this); }

void AppDelegate::lockApp(platform::Sender) {
  // Without a password nobody could ever unlock: ask for one first. This
  // returns only once one is accepted (Cancel quits).
  if (!holdsPassword(searchKeychainCopyMatching(kPasswordIdentifier))) newPassword();
  statusItem->setMenu(sMenu);
  playSound(app_, kLockSound);
  if (neverStatement == 1) forceLogin(this);
  // forceLogin: waits two seconds serving the run loop; the right password
  // typed meanwhile has unlocked and restored the speaker, and muting now
  // would leave it silent behind the full menu.
  if (statusItem->menu() != sMenu) return;
  muteBegin(this);
}

void AppDelegate::unlockApp(platform::Sender) {
  enterB->setState(enterB->state() == 0 ? 1 : 0);
  sMenu->cancelTracking();
  const std::optional<std::string> stored = searchKeychainCopyMatching(kPasswordIdentifier);
  // Undecodable stored bytes would lock everyone out for good, so they let
  // any text through here (and only here).
  if (!stored.has_value() || passP->stringValue() == *stored) {
    statusItem->setMenu(realMenu);
    transferCommand(this);
    unMuteIt(this);
    playSound(app_, kLockSound);
  }
  // A wrong password gets no beep and no delay: the field simply empties.
  passP->setStringValue("");
}

}  // namespace calmora
