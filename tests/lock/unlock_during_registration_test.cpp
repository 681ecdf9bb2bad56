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
    "audio volume 0.3 0.6\n"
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
  Scenario run(kUnlockAtOnce + "wait 10\n");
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

TEST(UnlockDuringRegistration, LumbrestStaysStopped) {
  Scenario run(kUnlockAtOnce + "wait 10\n");
  ASSERT_EQ(run.status(), 0) << run.error();
  EXPECT_EQ(run.machine().running("helper"), nullptr) << run.dump();
  EXPECT_EQ(run.indexOf("found launcher not running"), -1) << run.dump();
  // The registration that followed the unlock started it; it was told again to go.
  const int on = run.indexOf("main login-item \"com.quorvel.Lumbrest\" on true");
  ASSERT_GE(on, 0) << run.dump();
  EXPECT_GE(run.indexOf("main post \"VDVWKVKQSEAYNZJ\"", on), 0) << run.dump();
}

// Unlocked before muting began: the owner's volumes are left as they were,
// not replaced by a guess, and the next lock saves them as they are.
TEST(UnlockDuringRegistration, KeepsTheOwnersVolumes) {
  Scenario run(kUnlockAtOnce + "wait 3\n");
  ASSERT_EQ(run.status(), 0) << run.error();
  EXPECT_TRUE(run.has("main audio set volm outp 1 0.300")) << run.dump();
  EXPECT_TRUE(run.has("main audio set volm outp 2 0.600")) << run.dump();
  EXPECT_FLOAT_EQ(run.machine().audioDevice().volume[0], 0.3F);
  EXPECT_FLOAT_EQ(run.machine().audioDevice().volume[1], 0.6F);
  ASSERT_EQ(run.more("send lockApp:\nwait 3\n"), 0) << run.error();
  EXPECT_TRUE(run.has("main defaults v-left 0.300")) << run.dump();
  EXPECT_TRUE(run.has("main defaults v-right 0.600")) << run.dump();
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
