// The dialog that sets a new password, and the reset that leads to it.
#include "lock/password_rules.h"
#include "shell/AppDelegate.h"
#include "shell/alerts.h"

namespace calmora {
namespace {

const char* const kSettingMessage = "Password Setting";
const char* const kSettingText =
    "Calmora pro is password protected and it seems you do NOT have a saved password now. "
    "Please set up a NEW password by simply input and confirm it.";
const char* const kResetMessage = "Password Resetting?";
const char* const kResetText =
    "Are you sure of deleting current password? It will be erased from macOS keychain and you will be prompted "
    "to set up a new one instead.\n";

// The setting dialog is made once and kept, so its fields keep their place
// across every time it is shown.
platform::Alert& passwordSettingAlert(platform::Application& app, std::shared_ptr<platform::Alert>& kept,
                                      const std::shared_ptr<platform::View>& fields) {
  if (!kept) kept = makeAlert(app, kSettingMessage, kSettingText, {"Continue", "Cancel"}, fields);
  return *kept;
}

}  // namespace

void AppDelegate::newPassword() {
  platform::Alert& dialog = passwordSettingAlert(app_, alert1, pass1View);
  // Asked again and again until an entry is accepted; a loop rather than a
  // call to itself, so that any number of rejected entries leaves the stack
  // as it was.
  for (;;) {
    if (dialog.runModal() != platform::kAlertFirstButtonReturn) {
      // Cancel quits, but through the unlock path, so that the speaker and
      // the helper are released if the (normally empty) field unlocks.
      const std::uint64_t locks = locksSoFar;
      unlockApp(this);
      // A lock chosen while that unlock waited has locked anew (asking for a
      // password itself if none was stored): it wins over the quit.
      if (locksSoFar != locks) break;
      app_.terminate(nullptr);
    }
    dialog.makeFirstResponder(newP1.get());
    const std::string entry = newP1->stringValue();
    if (!entry.empty() && entry == newP2->stringValue()) {
      storePassword(*this, entry);
      break;
    }
    app_.beep();
    attention->setHidden(false);
    newP1->setStringValue("");
    newP2->setStringValue("");
  }
  newP1->setStringValue("");
  newP2->setStringValue("");
  attention->setHidden(true);
}

void AppDelegate::resetPassword(platform::Sender) {
  if (runAlert(app_, kResetMessage, kResetText, {"Continue", "Cancel"}) == platform::kAlertSecondButtonReturn) return;
  // A password that cannot be read cannot be reset either: the new one
  // could not be checked against anything, and the old one may come back.
  if (searchKeychainCopyMatching(kPasswordIdentifier).found == StoredPassword::Found::unreadable) {
    showKeychainUnreadable();
    return;
  }
  // Overwritten rather than deleted: the item stays, so Cancel in the dialog
  // that follows leaves a known placeholder, not an unlocked machine.
  storePassword(*this, kResetPlaceholder);
  newPassword();
}

}  // namespace calmora
