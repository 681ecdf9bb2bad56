// A lock chosen while an unlock or a guarded quit waits wins: the program
// stays locked, muting and watched; nothing is restored and nothing ends.
#include <gtest/gtest.h>

#include "lock_scripts.h"
#include "sim/machine.h"

namespace {

using calmora_test::Scenario;
using namespace lock_test;

struct LockDuringCase {
  const char* name;
  std::string path;  // the right password on its way to unlocking or quitting
  std::string untilLock;
};
void PrintTo(const LockDuringCase& c, std::ostream* out) { *out << c.name; }

class LockDuringUnlock : public ::testing::TestWithParam<LockDuringCase> {};

TEST_P(LockDuringUnlock, LeavesTheProgramLockedMutingAndWatched) {
  const LockDuringCase& c = GetParam();
  Scenario run(launchLocked() + c.path + c.untilLock + "send lockApp:\nwait 5\n");
  ASSERT_EQ(run.status(), 0) << run.error();
  const int lock = run.indexOf("script \"send lockApp:\"");
  ASSERT_GE(lock, 0) << run.dump();
  EXPECT_FALSE(run.has("system exit main")) << run.dump();
  EXPECT_EQ(run.eventsWith("main menu ").back(), "main menu sMenu") << run.dump();
  // Still muting well after everything settled: the lock's timer was kept.
  EXPECT_EQ(run.machine().audioDevice().mute, 1U) << run.dump();
  const auto mutes = run.linesWith("main audio set mute outp 0 1");
  ASSERT_FALSE(mutes.empty());
  EXPECT_GT(calmora_test::timeOf(mutes.back()), calmora_test::timeOf(run.trace().back()) - 0.6) << run.dump();
  EXPECT_EQ(run.indexOf("main audio set mute outp 0 0", lock), -1) << "nothing restored after the lock";
  EXPECT_NE(run.machine().running("helper"), nullptr) << run.dump();
  // The watch runs: a kill of the helper is noticed.
  ASSERT_EQ(run.more("kill helper\nwait 2\n"), 0) << run.error();
  EXPECT_TRUE(run.has("main log \"found launcher not running, launch it.\"")) << run.dump();
}

INSTANTIATE_TEST_SUITE_P(
    LockWins, LockDuringUnlock,
    ::testing::Values(
        // unMuteIt: waits 0.05 s before it restores.
        LockDuringCase{"unlockSettle", "hover on\nwait 0.2\nhover off\ntype passP secret\nclick enterB\n", "wait 0.01\n"},
        LockDuringCase{"panelSettle", "send fakeQuit:\ntype p6 secret\nclick p6OkButton\n", "wait 0.01\n"},
        // The panel plays its 1.2 s sound to the end before quitting.
        LockDuringCase{"panelSound", "send fakeQuit:\ntype p6 secret\nclick p6OkButton\n", "wait 0.5\n"},
        LockDuringCase{"alertSettle", "send fakeQuitORG:\ntype fakeP secret\nanswer Ok\n", "wait 0.01\n"},
        // The quit alert's 0.5 s after the sound starts.
        LockDuringCase{"alertDelay", "send fakeQuitORG:\ntype fakeP secret\nanswer Ok\n", "wait 0.3\n"}),
    ByName());

}  // namespace

namespace {

// Cancel in the password-setting dialog quits through the unlock path; a lock
// chosen while that unlock waits asks for a password itself and wins.
TEST(LockWins, OverTheQuitOfTheSettingDialogsCancel) {
  calmora_test::Scenario run("keychain none\n" + lock_test::kQuietDefaults + "launch main\nanswer Cancel\nwait 0.01\n" +
                             "send lockApp:\n" + lock_test::enterNewPassword("n1", "n1") + "wait 5\n");
  ASSERT_EQ(run.status(), 0) << run.error();
  EXPECT_FALSE(run.has("system exit main")) << run.dump();
  EXPECT_EQ(run.eventsWith("main menu ").back(), "main menu sMenu") << run.dump();
  EXPECT_EQ(run.machine().audioDevice().mute, 1U) << run.dump();
  EXPECT_EQ(run.machine().keychain().items.at(0).data, lock_test::bytesOf("n1"));
}

}  // namespace
