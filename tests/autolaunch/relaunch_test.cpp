// The two programs watching each other, from an agreed launch: whichever is
// killed comes back, a restart brings both back, an unlock lets Lumbrest go.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "autolaunch/watch_scripts.h"
#include "scenario_fixture.h"

namespace {

using autolaunch_test::kAgreedLaunch;
using autolaunch_test::linesOf;
using autolaunch_test::timesOf;
using calmora_test::Scenario;
using calmora_test::timeOf;
using Lines = std::vector<std::string>;

// This trace line shows the main program muting the output. The tests look for it after a start to
// prove that a relaunched main mutes again.
const char* const kMuteWrite = "main audio set mute outp 0 1";
// Main's watch logs this line each time a check finds the helper not running.
const char* const kFoundHelperMissing = "main log \"found launcher not running, launch it.\"";

// Main starts at 0 and unregisters the helper at once ("off"). One second later it registers it
// ("on"), and the helper starts in the same instant, at 1.000.
TEST(Relaunch, AgreedLaunchRegistersLumbrestWhichThenStartsAtOnce) {
  Scenario run(kAgreedLaunch + "wait 2.5\n");
  ASSERT_EQ(run.status(), 0) << run.error();
  EXPECT_EQ(autolaunch_test::linesWithAny(run, {"main login-item", "system start"}),
            (Lines{"0.000 system start main", "0.000 main login-item \"com.quorvel.Lumbrest\" off true",
                   "1.000 main login-item \"com.quorvel.Lumbrest\" on true", "1.000 system start helper"}))
      << run.dump();
}

TEST(Relaunch, KilledMainIsLaunchedByLumbrestAndMutesAgain) {
  Scenario run(kAgreedLaunch + "wait 4\nkill main\nwait 5.5\n");
  ASSERT_EQ(run.status(), 0) << run.error();
  // Main is killed at 4. The helper's check at 5 notices and logs, and the next check at 6 is
  // still negative, so it launches main. Its following check, at 9, sees main running.
  EXPECT_EQ(linesOf(run, "helper"),
            (Lines{"5.000 helper log \"I found main app not running, launch it.\"", "5.000 helper log \"runing=0\"",
                   "6.000 helper log \"runing=0\"", "6.000 helper log \"launch attempt 2nd\"",
                   "6.000 helper launch \"/Applications/Calmora pro.app\"", "9.000 helper log \"runing=1\""}))
      << run.dump();
  // Main comes up 0.2 s after the helper's launch line at 6.0.
  EXPECT_EQ(timesOf(run, "system start main"), (std::vector<double>{0.0, 6.2}));
  const int relaunched = run.indexOf("6.200 system start main");
  // This searches from the relaunch onwards, so the mute written at the first start does not
  // count.
  EXPECT_GT(run.indexOf(kMuteWrite, relaunched), relaunched) << run.dump();
  // The relaunched main finds the helper still alive and does not start a second one.
  EXPECT_EQ(timesOf(run, "system start helper"), std::vector<double>{1.0}) << "the running helper is kept";
}

// However the kill falls between two checks, the helper is back within two seconds.
class KilledHelper : public ::testing::TestWithParam<double> {};

// Worked example: a kill at 4.5 is found by the check at 5.0, which unregisters then; the helper
// is registered and started at 6.0, 1.5 s after the kill. The 3 s bound covers every parameter.
// Exactly one miss must be logged.
TEST_P(KilledHelper, IsRegisteredAfreshAndStartedWithinAboutThreeSeconds) {
  Scenario run(kAgreedLaunch + "wait " + std::to_string(GetParam()) + "\nkill helper\nwait 3\n");
  ASSERT_EQ(run.status(), 0) << run.error();
  const auto starts = timesOf(run, "system start helper");
  ASSERT_EQ(starts.size(), 2U) << run.dump();
  EXPECT_GT(starts[1], GetParam());
  EXPECT_LE(starts[1] - GetParam(), 3.0);
  EXPECT_EQ(run.eventsWith(kFoundHelperMissing).size(), 1U) << run.dump();
  EXPECT_NE(run.machine().running("helper"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Moments, KilledHelper, ::testing::Values(4.0, 4.5, 4.9),
                         [](const ::testing::TestParamInfo<double>& param) {
                           return "at_" + std::to_string(static_cast<int>(param.param * 10)) + "_tenths";
                         });

// After a restart at 4, the helper starts first as a login item. It then launches main, which
// starts 0.2 s later and mutes again.
TEST(Relaunch, RestartStartsLumbrestAsLoginItemWhichStartsMainWhichMutesAgain) {
  Scenario run(kAgreedLaunch + "wait 4\nrestart\nwait 8\n");
  ASSERT_EQ(run.status(), 0) << run.error();
  const int restart = run.indexOf("system restart");
  ASSERT_GE(restart, 0);
  const int helper = run.indexOf("system start helper", restart);
  const int launch = run.indexOf("helper launch \"/Applications/Calmora pro.app\"", restart);
  const int main = run.indexOf("system start main", restart);
  const int mute = run.indexOf(kMuteWrite, restart);
  ASSERT_GE(helper, 0) << run.dump();
  ASSERT_GE(launch, 0) << run.dump();
  // The helper's start carries time 4.0, the same instant as the restart.
  EXPECT_EQ(timeOf(run.trace()[static_cast<std::size_t>(helper)]), 4.0) << run.dump();
  EXPECT_LT(helper, launch);
  ASSERT_LT(launch, main);
  EXPECT_DOUBLE_EQ(timeOf(run.trace()[static_cast<std::size_t>(main)]),
                   timeOf(run.trace()[static_cast<std::size_t>(launch)]) + 0.2);
  // The mute is searched from the restart, and it must follow main's start there.
  EXPECT_GT(mute, main) << run.dump();
}

// The clock runs as follows: kill at 4, hover at 8.25, password and Enter at 8.5. The stop command
// is posted at 8.5, while the helper is waiting for its 9.0 check.
TEST(Relaunch, UnlockDuringLumbrestsWaitAfterTheLaunchEndsLumbrestAtOnce) {
  // Main is relaunched at 6.2; Lumbrest waits until 9.0 to look again.
  Scenario run(kAgreedLaunch + "wait 4\nkill main\nwait 4.25\nhover on\nwait 0.25\ntype passP secret\nclick enterB\nwait 3\n");
  ASSERT_EQ(run.status(), 0) << run.error();
  const int post = run.indexOf("main post \"VDVWKVKQSEAYNZJ\" \"com.quorvel.Calmora-Simple\"");
  ASSERT_GE(post, 0) << run.dump();
  const auto helper = linesOf(run, "helper");
  ASSERT_FALSE(helper.empty());
  // The text from the first space on drops the time, so the helper's final line can be compared by
  // its wording alone.
  EXPECT_EQ(helper.back().substr(helper.back().find(' ')), " helper log \"command received and I am terminating...\"")
      << run.dump();
  // The helper reacts in the same instant the stop command is posted.
  EXPECT_DOUBLE_EQ(timeOf(helper.back()), timeOf(run.trace()[static_cast<std::size_t>(post)]));
  EXPECT_LT(timeOf(helper.back()), 9.0) << "inside the wait";
  EXPECT_EQ(timesOf(run, "system start helper"), std::vector<double>{1.0}) << "nobody starts it again";
  // The helper quits but stays registered, so it returns at the next login.
  EXPECT_EQ(run.machine().loginItems().count("com.quorvel.Lumbrest"), 1U) << "back at the next login";
}

// The reset is confirmed at 3, and the lock at 4 unregisters and registers the helper again and
// starts it. iStatement is written only once, as 0, so the lock does not restore the agreement.
TEST(Relaunch, LockAfterAConfirmedResetRegistersAgainButTheAgreementStaysOff) {
  Scenario run(kAgreedLaunch +
               "wait 3\nsend resetAutoLaunching:\nanswer \"disable auto launching\"\nwait 1\nsend lockApp:\nwait 3\n");
  ASSERT_EQ(run.status(), 0) << run.error();
  const int lock = run.indexOf("script \"send lockApp:\"");
  ASSERT_GE(lock, 0);
  const auto registrations = run.eventsWith("main login-item");
  // Only the last two registration events are compared: the lock's "off" followed by its "on".
  EXPECT_EQ(Lines(registrations.end() - 2, registrations.end()),
            (Lines{"main login-item \"com.quorvel.Lumbrest\" off true", "main login-item \"com.quorvel.Lumbrest\" on true"}))
      << run.dump();
  EXPECT_GT(run.indexOf("system start helper", lock), lock);
  EXPECT_EQ(run.eventsWith("main defaults iStatement"), Lines{"main defaults iStatement 0"});
  EXPECT_EQ(std::get<std::int64_t>(run.machine().mainDefaults().at("iStatement")), 0);
}

// Here the lock arrives while the agreed launch is already guarding. The three "on true" events
// come from the launch, the lock and the single miss after the kill at 9. A second watch would
// show up as an extra miss, or as a registration after the stop command.
TEST(Relaunch, LockWhileGuardingLeavesOneWatchThatTransferCommandStops) {
  Scenario run(kAgreedLaunch + "wait 3\nsend lockApp:\nwait 6\nkill helper\nwait 3.5\nsend transferCommand:\nwait 4\n");
  ASSERT_EQ(run.status(), 0) << run.error();
  EXPECT_EQ(run.eventsWith(kFoundHelperMissing).size(), 1U) << run.dump();
  EXPECT_EQ(run.eventsWith("on true").size(), 3U) << run.dump();
  const int post = run.indexOf("main post \"VDVWKVKQSEAYNZJ\"");
  ASSERT_GE(post, 0);
  EXPECT_EQ(run.indexOf("main login-item", post), -1) << run.dump();
  EXPECT_EQ(run.machine().running("helper"), nullptr);
}

TEST(Relaunch, TheKillAndRelaunchExampleShowsBothProgramsComeBack) {
  // CALMORA_EXAMPLES_DIR is a build definition. The assertion stops the test if the file cannot be
  // opened.
  std::ifstream in(std::string(CALMORA_EXAMPLES_DIR) + "/kill-and-relaunch.scn");
  ASSERT_TRUE(in) << "examples/kill-and-relaunch.scn is missing";
  std::ostringstream script;
  // Streaming the rdbuf reads the whole file into the script in one go.
  script << in.rdbuf();
  Scenario run(script.str());
  ASSERT_EQ(run.status(), 0) << run.error();
  const int killedMain = run.indexOf("system killed main");
  const int killedHelper = run.indexOf("system killed helper");
  ASSERT_GE(killedMain, 0);
  ASSERT_GE(killedHelper, 0);
  EXPECT_GT(run.indexOf("system start main", killedMain), killedMain);
  // The mute must come after the restart that follows the kill, not only after the kill itself.
  EXPECT_GT(run.indexOf(kMuteWrite, killedMain), run.indexOf("system start main", killedMain));
  EXPECT_GT(run.indexOf("system start helper", killedHelper), killedHelper);
}

}  // namespace
