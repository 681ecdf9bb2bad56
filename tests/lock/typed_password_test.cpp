// A typed password never outlives its attempt: whatever closes the locked
// menu empties its field, and so does every lock; the quit fields are emptied
// whatever ends their panel. Every password field masks what is typed.
#include <gtest/gtest.h>

#include "lock_scripts.h"
#include "sim/machine.h"
#include "sim/process.h"
#include "sim/sim_application.h"
#include "sim/sim_ui.h"

namespace {

using calmora_test::Scenario;
using namespace lock_test;

std::string fieldText(Scenario& run, const std::string& name) {
  sim::Process* main = run.machine().running("main");
  if (main == nullptr) return "<main not running>";
  auto* field = dynamic_cast<sim::SimTextField*>(main->app().interface().objects.at(name).get());
  return field != nullptr ? field->stringValue() : "<no field>";
}

struct LeftBehindCase {
  const char* name;
  std::string start;  // launches locked
  std::string ends;   // what ends the attempt after the password is typed
};
void PrintTo(const LeftBehindCase& c, std::ostream* out) { *out << c.name; }

class TypedAndLeft : public ::testing::TestWithParam<LeftBehindCase> {};

TEST_P(TypedAndLeft, DoesNotUnlockForTheNextPerson) {
  const LeftBehindCase& c = GetParam();
  Scenario run(c.start + "hover on\nwait 0.2\nhover off\ntype passP secret\n" + c.ends + "wait 0.5\n");
  ASSERT_EQ(run.status(), 0) << run.error();
  EXPECT_EQ(fieldText(run, "passP"), "") << run.dump();
  // The next person opens the menu and only presses the button.
  ASSERT_EQ(run.more("hover on\nwait 0.2\nhover off\nclick enterB\nwait 1\n"), 0) << run.error();
  EXPECT_FALSE(run.has("main menu realMenu")) << run.dump();
  EXPECT_EQ(run.machine().audioDevice().mute, 1U);
}

const std::string kWithTipsWindow =
    "audio volume 0.3 0.6\nkeychain password secret\ndefaults iStatement 1\ndefaults firstTime 1\n"
    "defaults iTip 0\nlaunch main\nwait 2.5\n";

INSTANTIATE_TEST_SUITE_P(
    TypedPassword, TypedAndLeft,
    ::testing::Values(LeftBehindCase{"escape", launchLocked(), "escape\n"},
                      // A click on a window outside the open menu only closes it.
                      LeftBehindCase{"clickElsewhere", kWithTipsWindow, "click tipNextButton\n"},
                      LeftBehindCase{"closeElsewhere", kWithTipsWindow, "close tipWindow\n"},
                      LeftBehindCase{"lockWhileOpen", launchLocked(), "send lockApp:\nwait 2.5\n"}),
    ByName());

TEST(TypedPassword, TheAttemptTakesTheTextBeforeClosingTheMenu) {
  Scenario run(launchLocked() + unlockWith("secret"));
  ASSERT_EQ(run.status(), 0) << run.error();
  EXPECT_GE(run.indexOf("main menu realMenu", run.indexOf("click enterB")), 0) << run.dump();
  EXPECT_EQ(fieldText(run, "passP"), "");
}

TEST(TypedPassword, QuitPanelClosedByItsCloseBoxKeepsNothing) {
  Scenario run(launchLocked() + "send fakeQuit:\ntype p6 secret\nclose p6Panel\nwait 0.1\n");
  ASSERT_EQ(run.status(), 0) << run.error();
  EXPECT_EQ(fieldText(run, "p6"), "") << run.dump();
  EXPECT_GE(run.indexOf("main ui p6 text \"\"", run.indexOf("close p6Panel")), 0) << run.dump();
}

TEST(TypedPassword, EveryPasswordFieldIsSecure) {
  Scenario run(launchLocked());
  ASSERT_EQ(run.status(), 0) << run.error();
  for (const char* field : {"passP", "p6", "fakeP", "newP1", "newP2"}) {
    EXPECT_EQ(count(run, std::string("main ui ") + field + " secure 1"), 1U) << field;
  }
  // Labels and other fields are not.
  EXPECT_EQ(count(run, " secure 1"), 5U) << run.dump();
}

}  // namespace
