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
  ++locksSoFar;
  // Whatever was typed before the lock is not the next person's to use.
  passP->setStringValue("");
  const StoredPassword stored = searchKeychainCopyMatching(kPasswordIdentifier);
  if (stored.found == StoredPassword::Found::unreadable) {
    // A password that merely cannot be read must not be replaced, and the
    // dialog's Cancel would restore the speaker and quit: lock without it.
    showKeychainUnreadable();
  } else if (!holdsPassword(stored)) {
    // Without a password nobody could ever unlock: ask for one first. This
    // returns only once one is accepted (Cancel quits).
    newPassword();
  }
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
  // Taken before the menu closes: its close empties the field.
  const std::string typed = passP->stringValue();
  sMenu->cancelTracking();
  const StoredPassword stored = searchKeychainCopyMatching(kPasswordIdentifier);
  // Undecodable stored bytes would lock everyone out for good, so they let
  // any text through here (and only here).
  if (stored.found == StoredPassword::Found::undecodable || matchesPassword(typed, stored)) {
    const std::uint64_t locks = locksSoFar;
    statusItem->setMenu(realMenu);
    transferCommand(this);
    unMuteIt(this);
    // A lock chosen while unMuteIt: waited has locked, muted and guarded
    // anew; the unlock ends there.
    if (locksSoFar == locks) playSound(app_, kLockSound);
  } else if (stored.found == StoredPassword::Found::unreadable) {
    showKeychainUnreadable();
  }
  // A wrong password gets no beep and no delay: the field simply empties.
  passP->setStringValue("");
}

void AppDelegate::menuDidClose(platform::Sender menu) {
  if (menu == sMenu.get()) passP->setStringValue("");
}

}  // namespace calmora
