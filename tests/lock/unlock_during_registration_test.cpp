// The lock at launch registers the helper for two seconds before it mutes. The
// right password typed in those two seconds unlocks for good: the speaker is
// not muted behind the full menu, and no watch keeps running unlocked.
#include <gtest/gtest.h>

#include <string>

#include "scenario_fixture.h"

namespace {

using calmora_test::Scenario;
using calmora_test::timeOf;

// Agreed to automatic start; the right password goes in 0.2 s after launch,
// while the lock is still in its registration waits.
const std::string kUnlockAtOnce =
    "keychain password secret\n"
    "defaults iStatement 1\n"
    "defaults firstTime 1\n"
    "defaults iTip 1\n"
    "launch main\n"
    "hover on\n"
    "wait 0.2\n"
    "hover off\n"
    "type passP secret\n"
    "click enterB\n";

TEST(UnlockDuringRegistration, NeitherMutesNorStartsTheWatchAfterwards) {
  Scenario run(kUnlockAtOnce +
      "wait 5\n"
      "kill helper\n"
      "wait 5\n");
  ASSERT_EQ(run.status(), 0) << run.error();
  const int unlock = run.indexOf("main menu realMenu");
  ASSERT_GE(unlock, 0) << run.dump();
  EXPECT_LT(timeOf(run.trace()[static_cast<std::size_t>(unlock)]), 1.0) << "unlocked inside the registration waits";
  EXPECT_EQ(run.indexOf("audio set mute outp 0 1", unlock), -1) << run.dump();
  EXPECT_EQ(run.machine().audioDevice().mute, 0U);
  EXPECT_EQ(run.indexOf("main icon \"d04\""), -1);
  EXPECT_EQ(run.indexOf("found launcher not running"), -1) << "no watch runs while unlocked";
  EXPECT_FALSE(run.has("main defaults v-left")) << "nothing saved after the unlock";
}

TEST(UnlockDuringRegistration, ALaterLockStillRegistersWatchesAndMutes) {
  Scenario run(kUnlockAtOnce +
      "wait 3\n"
      "send lockApp:\n"
      "wait 3\n"
      "kill helper\n"
      "wait 4\n");
  ASSERT_EQ(run.status(), 0) << run.error();
  const int lock = run.indexOf("send lockApp:");
  EXPECT_GT(run.indexOf("audio set mute outp 0 1", lock), lock) << run.dump();
  EXPECT_GT(run.indexOf("found launcher not running, launch it.", lock), lock);
}

}  // namespace
