// The main program's watch over Lumbrest: registration afresh, the 1.0 s check,
// re-registration on a miss, and the stop command of transferCommand:.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "autolaunch/watch_scripts.h"
#include "scenario_fixture.h"

namespace {

using autolaunch_test::kUnagreedLaunch;
using autolaunch_test::linesWithAny;
using autolaunch_test::timesOf;
using calmora_test::Scenario;
using Lines = std::vector<std::string>;

// This line is written once for each check that finds the helper missing.
const char* const kFound = "log \"found launcher not running, launch it.\"";
// The stop command post. It is the only trace line transferCommand: leaves when no watch is
// running.
const std::string kStopPost = "main post \"VDVWKVKQSEAYNZJ\" \"com.quorvel.Calmora-Simple\"";

// Checks run every second. Worked trace: a kill at 2.5 is found at 3, unregistered at 3, and
// registered and started at 4. A kill at 5.5 is found at 6 and brought back at 7.
TEST(Watch, EachMissLogsOnceReRegistersWithOneSecondWaitsAndChecksAgainOneSecondLater) {
  // The helper is killed twice, each time half a second before the next check.
  Scenario run(kUnagreedLaunch +
               "send forceLogin:\nwait 2.5\nkill helper\nwait 3\nkill helper\nwait 3.5\n");
  ASSERT_EQ(run.status(), 0) << run.error();
  EXPECT_EQ(linesWithAny(run, {"main login-item", "launcher", "start helper"}),
            (Lines{"0.000 main login-item \"com.quorvel.Lumbrest\" off true",
                   "1.000 main login-item \"com.quorvel.Lumbrest\" on true",
                   "1.000 system start helper",
                   "3.000 main log \"found launcher not running, launch it.\"",
                   "3.000 main login-item \"com.quorvel.Lumbrest\" off true",
                   "4.000 main login-item \"com.quorvel.Lumbrest\" on true",
                   "4.000 system start helper",
                   "6.000 main log \"found launcher not running, launch it.\"",
                   "6.000 main login-item \"com.quorvel.Lumbrest\" off true",
                   "7.000 main login-item \"com.quorvel.Lumbrest\" on true",
                   "7.000 system start helper"}))
      << run.dump();
}

TEST(Watch, HelperPresentAtEveryTickLeavesNoTraceAndTheWatchGoesOn) {
  Scenario run(kUnagreedLaunch + "send forceLogin:\nwait 30.5\nkill helper\nwait 0.5\n");
  ASSERT_EQ(run.status(), 0) << run.error();
  // The helper lives until 30.5, so no check misses it before then. The off at 31 is the third
  // event, and its "on" would come at 32, after the run ends at 31.5.
  EXPECT_EQ(run.eventsWith("main login-item").size(), 3U) << "off and on once, then off for the miss\n" << run.dump();
  EXPECT_EQ(timesOf(run, kFound), std::vector<double>{31.0}) << run.dump();
}

// Failing registrations only log, and no helper starts. Registration works again from 2.5, so the
// check at 3 finds the helper missing and starts it at 4.
TEST(Watch, FailedRegistrationOnlyLogsAndTheNextTickRetries) {
  Scenario run(kUnagreedLaunch + "login-items fail\nsend forceLogin:\nwait 2.5\nlogin-items work\nwait 2\n");
  ASSERT_EQ(run.status(), 0) << run.error();
  EXPECT_EQ(linesWithAny(run, {"main login-item", "launcher", "start helper"}),
            (Lines{"0.000 main login-item \"com.quorvel.Lumbrest\" off false",
                   "0.000 main log \"error on disabling auto launcher\"",
                   "1.000 main login-item \"com.quorvel.Lumbrest\" on false",
                   "1.000 main log \"error on enabling launcher\"",
                   "3.000 main log \"found launcher not running, launch it.\"",
                   "3.000 main login-item \"com.quorvel.Lumbrest\" off true",
                   "4.000 main login-item \"com.quorvel.Lumbrest\" on true",
                   "4.000 system start helper"}))
      << run.dump();
  // The one alert allowed is the statement answered at launch.
  EXPECT_EQ(run.eventsWith("main alert").size(), 1U) << "only the statement: this road shows no alert";
}

TEST(Watch, TransferCommandWithoutAWatchOnlyPostsTheStopCommand) {
  Scenario run(kUnagreedLaunch + "send transferCommand:\nwait 3\n");
  ASSERT_EQ(run.status(), 0) << run.error();
  Lines effects;
  // The time is cut off each line, so the check does not depend on when the post happened.
  for (const auto& line : linesWithAny(run, {"main post", "main login-item", "launcher", "helper"}))
    effects.push_back(line.substr(line.find(' ') + 1));
  EXPECT_EQ(effects, Lines{kStopPost}) << run.dump();
}

// The stop command is sent at 3.5, while guarding. The helper logs that it heard it and then
// exits. No registration change follows, and the helper stays a login item.
TEST(Watch, TransferCommandStopsTheWatchTellsTheHelperToQuitAndKeepsTheRegistration) {
  Scenario run(kUnagreedLaunch + "send forceLogin:\nwait 3.5\nsend transferCommand:\nwait 6\n");
  ASSERT_EQ(run.status(), 0) << run.error();
  const int post = run.indexOf(kStopPost);
  ASSERT_GE(post, 0) << run.dump();
  const int heard = run.indexOf("helper log \"command received and I am terminating...\"", post);
  ASSERT_GT(heard, post) << run.dump();
  EXPECT_GT(run.indexOf("system exit helper", heard), heard);
  EXPECT_EQ(run.indexOf("login-item", post), -1) << "the registration is left alone\n" << run.dump();
  EXPECT_EQ(run.indexOf(kFound), -1) << "no watch runs any more\n" << run.dump();
  EXPECT_EQ(run.machine().loginItems().count("com.quorvel.Lumbrest"), 1U);
  EXPECT_EQ(run.machine().running("helper"), nullptr);
}

// A second registration (by itself, or arriving while the first one waits)
// replaces the watch instead of adding one. A stray timer would be missed by
// transferCommand: and bring the helper back after it was told to quit.
class SecondRegistration : public ::testing::TestWithParam<const char*> {};

// The second registration is sent 0, 0.5, 1.5 or 3 s after the first; 0.5 falls inside the first
// one's one-second wait between off and on. After that come a kill and then the stop command.
TEST_P(SecondRegistration, LeavesOneWatchThatTransferCommandStops) {
  Scenario run(kUnagreedLaunch + "send forceLogin:\nwait " + GetParam() +
               "\nsend forceLogin:\nwait 6\nkill helper\nwait 3.5\nsend transferCommand:\nwait 4\n");
  ASSERT_EQ(run.status(), 0) << run.error();
  const int killed = run.indexOf("system killed helper");
  ASSERT_GE(killed, 0);
  // The first miss equals the first miss after the kill, so nothing was logged before it.
  EXPECT_EQ(run.indexOf(kFound), run.indexOf(kFound, killed)) << "nothing missed before the kill\n" << run.dump();
  EXPECT_EQ(run.eventsWith(kFound).size(), 1U) << run.dump();
  // The three "on true" events come from the two registrations and the one miss.
  EXPECT_EQ(run.eventsWith("on true").size(), 3U) << run.dump();
  const int post = run.indexOf(kStopPost);
  ASSERT_GT(post, killed);
  EXPECT_EQ(run.indexOf("main login-item", post), -1) << "no watch is left after the stop command\n" << run.dump();
  EXPECT_EQ(run.machine().running("helper"), nullptr);
}

// Test names allow no dots, so each dot becomes an underscore: "0.5" gives "after_0_5_s".
INSTANTIATE_TEST_SUITE_P(Moments, SecondRegistration, ::testing::Values("0", "0.5", "1.5", "3"),
                         [](const ::testing::TestParamInfo<const char*>& param) {
                           std::string name = std::string("after_") + param.param + "_s";
                           for (char& c : name)
                             if (c == '.') c = '_';
                           return name;
                         });

}  // namespace
