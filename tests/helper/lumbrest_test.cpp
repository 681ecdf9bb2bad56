// Lumbrest on its own: the 2.0 s watch for the main program, the launch with its
// checks and waits, and the stop command.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "autolaunch/watch_scripts.h"
#include "scenario_fixture.h"

namespace {

using autolaunch_test::kQuiet;
using autolaunch_test::linesOf;
using calmora_test::Scenario;
using Lines = std::vector<std::string>;

// The main program, when it does start, starts quietly and agreed.
const std::string kHelperAlone = kQuiet + "defaults iStatement 1\nlaunch helper\n";

// Expected helper lines as they appear in the trace; the cases prefix each with its time to three
// decimals, such as "2.000 ".
const char* const kFoundMissing = "helper log \"I found main app not running, launch it.\"";
const char* const kLaunch = "helper launch \"/Applications/Calmora pro.app\"";

// One watch scenario: the script that follows the common prefix, and the complete helper output it
// must produce.
struct WatchCase {
  const char* name;
  std::string script;
  Lines helperLines;  // everything Lumbrest writes, with its time
};

// gtest prints a case by its name alone instead of dumping its script and lines.
void PrintTo(const WatchCase& watchCase, std::ostream* out) { *out << watchCase.name; }

class HelperWatch : public ::testing::TestWithParam<WatchCase> {};

TEST_P(HelperWatch, WritesExactlyTheseLines) {
  // Every case starts from the quiet, agreed defaults with the helper launched at time 0.
  Scenario run(kHelperAlone + GetParam().script);
  ASSERT_EQ(run.status(), 0) << run.error();
  // Compares the complete list, so any extra, missing or reordered helper line fails; dump() shows
  // the whole trace.
  EXPECT_EQ(linesOf(run, "helper"), GetParam().helperLines) << run.dump();
}

// Traced from the expected lines: with main running from time 0 the helper writes nothing. With
// main absent, it reports at 2.000 and checks again at 3.000. If main is still absent then, it
// logs the second attempt and launches at 3.000. In the StartedByTheLaunch case it sees main at
// 6.000, while after the kill at 3.5 it finds main missing again at 8.000.
INSTANTIATE_TEST_SUITE_P(
    MainProgram, HelperWatch,
    ::testing::Values(
        WatchCase{"RunningAtEveryTick", "launch main\nwait 20\n", {}},
        WatchCase{"AppearingDuringTheFirstWait",
                  "wait 2.5\nlaunch main\nwait 4\n",
                  {std::string("2.000 ") + kFoundMissing, "2.000 helper log \"runing=0\"", "3.000 helper log \"runing=1\""}},
        WatchCase{"StartedByTheLaunch",
                  "wait 6.5\n",
                  {std::string("2.000 ") + kFoundMissing, "2.000 helper log \"runing=0\"", "3.000 helper log \"runing=0\"",
                   "3.000 helper log \"launch attempt 2nd\"", std::string("3.000 ") + kLaunch,
                   "6.000 helper log \"runing=1\""}},
        // Killed right after it started: none of the four checks sees it, and
        // the next attempt comes only with the first tick after the call.
        WatchCase{"NeverSeen",
                  "wait 3.5\nkill main\nwait 5\n",
                  {std::string("2.000 ") + kFoundMissing, "2.000 helper log \"runing=0\"", "3.000 helper log \"runing=0\"",
                   "3.000 helper log \"launch attempt 2nd\"", std::string("3.000 ") + kLaunch,
                   "6.000 helper log \"runing=0\"", "6.000 helper log \"runing=0\"", std::string("8.000 ") + kFoundMissing,
                   "8.000 helper log \"runing=0\""}},
        // The bundle is gone from its place: the request fails, the failure is
        // logged when the workspace answers, and the checks go on as before.
        WatchCase{"BundleMissing",
                  "bundle main missing\nwait 6.5\n",
                  {std::string("2.000 ") + kFoundMissing, "2.000 helper log \"runing=0\"", "3.000 helper log \"runing=0\"",
                   "3.000 helper log \"launch attempt 2nd\"", std::string("3.000 ") + kLaunch,
                   "3.200 helper log \"Failed to run the app: The application \\\"/Applications/Calmora pro.app\\\" "
                   "could not be found.\"",
                   "6.000 helper log \"runing=0\"", "6.000 helper log \"runing=0\""}}),
    [](const ::testing::TestParamInfo<WatchCase>& param) { return std::string(param.param.name); });

// Only the launch at 3.000 falls within the 3.5 s, so exactly one launch line and one start are
// expected.
TEST(HelperLaunch, OpensTheBundleFourComponentsUpAndTheMainProgramStartsFromIt) {
  Scenario run(kHelperAlone + "wait 3.5\n");
  ASSERT_EQ(run.status(), 0) << run.error();
  const auto launches = run.linesWith(kLaunch);
  ASSERT_EQ(launches.size(), 1U) << run.dump();
  const auto starts = run.linesWith("system start main");
  ASSERT_EQ(starts.size(), 1U) << run.dump();
  // With the launch at 3.000, the start must read 3.200.
  EXPECT_DOUBLE_EQ(calmora_test::timeOf(starts[0]), calmora_test::timeOf(launches[0]) + 0.2);
  EXPECT_FALSE(run.has("Failed to run the app")) << "the bundle is where it is looked for";
}

struct StopCase {
  const char* name;
  const char* object;
  bool ends;
};

void PrintTo(const StopCase& stopCase, std::ostream* out) { *out << stopCase.name; }

class HelperStopCommand : public ::testing::TestWithParam<StopCase> {};

// The post at 1.000 comes before the first check at 2.000, so a helper that stays writes nothing
// at all.
TEST_P(HelperStopCommand, EndsLumbrestOnlyWithTheMainProgramsIdentifier) {
  Scenario run(kHelperAlone + "wait 1\npost VDVWKVKQSEAYNZJ " + GetParam().object + "\nwait 0.5\n");
  ASSERT_EQ(run.status(), 0) << run.error();
  // Ending means one log line, the exit at that same time, and no running helper; otherwise the
  // helper must be running and silent.
  if (GetParam().ends) {
    EXPECT_EQ(linesOf(run, "helper"), Lines{"1.000 helper log \"command received and I am terminating...\""});
    EXPECT_EQ(run.linesWith("exit helper"), Lines{"1.000 system exit helper"});
    EXPECT_EQ(run.machine().running("helper"), nullptr);
  } else {
    EXPECT_EQ(linesOf(run, "helper"), Lines{}) << run.dump();
    EXPECT_NE(run.machine().running("helper"), nullptr);
  }
}

// Only the exact main-program identifier ends the helper; the same identifier in other letter
// case, another program's and the helper's own are all ignored.
INSTANTIATE_TEST_SUITE_P(Objects, HelperStopCommand,
                         ::testing::Values(StopCase{"MainProgram", "com.quorvel.Calmora-Simple", true},
                                           StopCase{"OtherProgram", "com.example.Other", false},
                                           StopCase{"OtherCase", "com.quorvel.calmora-simple", false},
                                           StopCase{"Itself", "com.quorvel.Lumbrest", false}),
                         [](const ::testing::TestParamInfo<StopCase>& param) { return std::string(param.param.name); });

// The post at 3.100 falls between the launch request at 3.000 and main's start at 3.200.
TEST(HelperStopCommand, DuringTheWaitAfterTheLaunchEndsLumbrestAtOnceAndTheLaunchStands) {
  Scenario run(kHelperAlone + "wait 3.1\npost VDVWKVKQSEAYNZJ com.quorvel.Calmora-Simple\nwait 3\n");
  ASSERT_EQ(run.status(), 0) << run.error();
  const auto helper = linesOf(run, "helper");
  ASSERT_FALSE(helper.empty());
  // The terminating line must be the helper's last, so nothing is written after 3.100.
  EXPECT_EQ(helper.back(), "3.100 helper log \"command received and I am terminating...\"") << run.dump();
  EXPECT_EQ(run.linesWith("exit helper"), Lines{"3.100 system exit helper"});
  // The launch requested before the exit still starts main at 3.200.
  EXPECT_EQ(run.linesWith("system start main"), Lines{"3.200 system start main"}) << "the request is not withdrawn";
}

}  // namespace
