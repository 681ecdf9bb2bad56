// The two password-guarded ways of quitting: the password panel and the quit
// alert. Both release the helper and the speaker before the program ends.
#include "lock/password_rules.h"
#include "lock/play_sound.h"
#include "shell/AppDelegate.h"
#include "shell/alerts.h"

namespace calmora {
namespace {

// Above ordinary windows, so the panel cannot be hidden behind them.
constexpr std::int64_t kPasswordPanelLevel = 120;
constexpr double kQuitDelaySeconds = 0.5;

const char* const kQuitMessage = "Password Please";
const char* const kQuitText =
    "Calmora pro is password protected. In order to quit the app please input your password and click Ok, "
    "otherwise please click Cancel.";

}  // namespace

void AppDelegate::fakeQuit(platform::Sender) {
  p6Panel->setLevel(kPasswordPanelLevel);
  p6Panel->makeKeyAndOrderFront(this);
  p6->setStringValue("");
  p6Panel->makeFirstResponder(p6.get());
}

void AppDelegate::p6Ok(platform::Sender) {
  const StoredPassword stored = searchKeychainCopyMatching(kPasswordIdentifier);
  if (!matchesPassword(p6->stringValue(), stored)) {
    p6->setStringValue("");
    p6Panel->orderOut(this);
    if (stored.found == StoredPassword::Found::unreadable) showKeychainUnreadable();
    return;
  }
  const std::uint64_t locks = locksSoFar;
  transferCommand(this);
  unMuteIt(this);
  // The sound is the only sign that the quit worked, so it plays to its end.
  // Each turn serves whatever happens next (the sound's end among it); the
  // loop never spins on its own. A lock chosen in any of these waits wins:
  // the program stays, locked and muting, and the panel ends.
  std::shared_ptr<platform::Sound> sound;
  if (locksSoFar == locks) sound = playSound(app_, "Subshort.mp3");
  while (locksSoFar == locks && sound && sound->isPlaying()) app_.currentRunLoop().runOnce();
  if (locksSoFar != locks) {
    p6Cancel(this);
    return;
  }
  app_.terminate(nullptr);
}

void AppDelegate::p6Cancel(platform::Sender) {
  p6->setStringValue("");
  p6Panel->orderOut(this);
}

void AppDelegate::windowWillClose(platform::Sender window) {
  // The panel closed by its close box: its field is emptied as by Cancel.
  if (window == p6Panel.get()) p6->setStringValue("");
}

void AppDelegate::fakeQuitORG(platform::Sender) {
  const std::uint64_t locks = locksSoFar;
  std::shared_ptr<platform::Alert> question = makeAlert(app_, kQuitMessage, kQuitText, {"Ok", "Cancel"}, fakeView);
  fakeP->setStringValue("");
  question->makeFirstResponder(fakeP.get());
  const std::int64_t response = question->runModal();
  // Never left behind in the field, whatever the answer.
  const std::string typed = fakeP->stringValue();
  fakeP->setStringValue("");
  if (response != platform::kAlertFirstButtonReturn) return;
  // A lock chosen while the alert ran wins over the quit it asked for.
  if (locksSoFar != locks) return;
  const StoredPassword stored = searchKeychainCopyMatching(kPasswordIdentifier);
  if (!matchesPassword(typed, stored)) {
    if (stored.found == StoredPassword::Found::unreadable) showKeychainUnreadable();
    return;
  }
  transferCommand(this);
  unMuteIt(this);
  if (locksSoFar != locks) return;
  playSound(app_, "Submarine.aiff");
  // Long enough for the sound to be heard starting before the program ends.
  app_.currentRunLoop().runUntilDate(kQuitDelaySeconds);
  if (locksSoFar != locks) return;
  app_.terminate(nullptr);
}

}  // namespace calmora
