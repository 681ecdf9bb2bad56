// The scenario language: script errors stop the run with the line and a clear
// message, nothing half-applied; the machine is deterministic.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "scenario_fixture.h"

namespace {

using calmora_test::Scenario;

// Runs scenario scripts through calmora_test::Scenario and checks status, error text, trace and
// the machine's stored defaults. A bad script must end with status 2 and an error that starts with
// "line N: " and holds an expected phrase. When "script script" events were recorded, their number
// must match the lines before the faulty one that are not waits. Other tests cover comments and
// quoting, typed defaults, identical traces from identical runs, how a run ending in an alert is
// reported, and that kill leaves nothing after it. A final test makes the trace sink throw and
// expects that line's script error.
struct BadScript {
  const char* name;
  const char* script;
  int line;
  const char* message;
};

class ScriptErrors : public ::testing::TestWithParam<BadScript> {};

TEST_P(ScriptErrors, StopTheRunWithTheLineNumberAndStatusTwo) {
  const auto& c = GetParam();
  Scenario run(c.script);
  EXPECT_EQ(run.status(), 2);
  // rfind with position 0 can only match at the start, so this is a starts-with check.
  EXPECT_EQ(run.error().rfind("line " + std::to_string(c.line) + ": ", 0), 0U) << run.error();
  EXPECT_NE(run.error().find(c.message), std::string::npos) << run.error();
  // The failing command never shows as acting: only the lines before it do.
  std::string script = c.script;
  int actedBefore = 0;
  std::size_t start = 0;
  for (int i = 1; i < c.line; ++i) {
    const auto end = script.find('\n', start);
    if (script.compare(start, 5, "wait ") != 0) ++actedBefore;
    start = end + 1;
  }
  const bool syntax = run.eventsWith("script script").empty();
  if (!syntax) {
    EXPECT_EQ(static_cast<int>(run.eventsWith("script script").size()), actedBefore) << run.dump();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptErrors,
    ::testing::Values(
        // Found before anything runs.
        BadScript{"UnknownCommand", "launch main\nwait 1\njump\n", 3, "unknown command \"jump\""},
        BadScript{"UnknownWord", "audio source speakers\n", 1, "unknown word \"speakers\""},
        BadScript{"BadNumber", "wait soon\n", 1, "\"soon\" is not a number of seconds"},
        BadScript{"VolumeOutOfRange", "audio volume 0.5 1.5\n", 1, "a volume must be a decimal from 0.0 to 1.0"},
        BadScript{"OpenQuote", "type passP \"secret\n", 1, "a quoted word is not closed"},
        BadScript{"BadHex", "keychain bytes c3a\n", 1, "not an even number of hex digits"},
        // Found when the command would act.
        BadScript{"AnswerWithoutAlert", "answer Ok\n", 1, "no alert is running"},
        BadScript{"AnswerWrongButton", "launch main\nanswer Cancel\n", 2, "no button \"Cancel\""},
        BadScript{"ClickInClosedMenu", "keychain password x\nlaunch main\nanswer Ok\nclick enterB\n", 4,
                  "is in the menu sMenu, which is not open"},
        BadScript{"TypeIntoAlertThatIsNotRunning", "keychain password x\nlaunch main\nanswer Ok\ntype newP1 abc\n", 4,
                  "\"newP1\" is not on the screen now"},
        BadScript{"TypeBehindTheStatement", "launch main\ntype passP abc\n", 2, "cannot be reached while an alert is running"},
        BadScript{"UnknownControl", "launch main\nclick nothingHere\n", 2, "no control is called \"nothingHere\""},
        BadScript{"KillWhatDoesNotRun", "kill helper\n", 1, "helper is not running"},
        BadScript{"LaunchTwice", "launch main\nlaunch main\n", 2, "main is already running"},
        BadScript{"EscapeWithoutMenu", "escape\n", 1, "no menu is open"},
        BadScript{"SendWithoutMain", "send lockApp:\n", 1, "main is not running"}),
    [](const ::testing::TestParamInfo<BadScript>& param) { return std::string(param.param.name); });

TEST(ScriptErrors, ASyntaxErrorLaterInTheScriptStopsItBeforeAnythingRuns) {
  Scenario run("launch main\nwait 1\nhover sideways\n");
  EXPECT_EQ(run.status(), 2);
  EXPECT_TRUE(run.trace().empty()) << run.dump();
}

TEST(ScriptLanguage, CommentsQuotesAndEscapes) {
  Scenario run(
      "# a comment line\n"
      "\n"
      "defaults greeting \"two words # not a comment\"   # a trailing comment\n"
      "defaults escaped \"say \\\"hi\\\"\\\\ \\n\"\n");
  ASSERT_EQ(run.status(), 0) << run.error();
  // std::get throws if the value was stored as another type, and at throws if the key is missing,
  // so both failures end the test.
  EXPECT_EQ(std::get<std::string>(run.machine().mainDefaults().at("greeting")), "two words # not a comment");
  EXPECT_EQ(std::get<std::string>(run.machine().mainDefaults().at("escaped")), "say \"hi\"\\ \n");
  // The event repeats the script line with the trailing comment and the spaces before it dropped,
  // and with its inner quotes escaped.
  EXPECT_EQ(run.events().at(0), "script script \"defaults greeting \\\"two words # not a comment\\\"\"");
}

TEST(ScriptLanguage, DefaultsTakeIntegersDecimalsTextsAndNone) {
  // "e" is set to 1 and then to none, which must remove the key rather than store a value.
  Scenario run("defaults a 7\ndefaults b -2\ndefaults c 0.25\ndefaults d hello\ndefaults e 1\ndefaults e none\n");
  ASSERT_EQ(run.status(), 0) << run.error();
  const auto& domain = run.machine().mainDefaults();
  EXPECT_EQ(std::get<std::int64_t>(domain.at("a")), 7);
  EXPECT_EQ(std::get<std::int64_t>(domain.at("b")), -2);
  EXPECT_DOUBLE_EQ(std::get<double>(domain.at("c")), 0.25);
  EXPECT_EQ(std::get<std::string>(domain.at("d")), "hello");
  EXPECT_EQ(domain.count("e"), 0U);
}

// Two independent runners get the same script; their full traces must be equal.
TEST(Machine, RunsTheSameScenarioTheSameWayEveryTime) {
  const std::string script =
      "defaults iStatement 1\nkeychain password secret\nlaunch main\nwait 3\nkill main\nwait 10\n"
      "hover on\nwait 1\nkill helper\nwait 5\n";
  Scenario first(script);
  Scenario second(script);
  ASSERT_EQ(first.status(), 0) << first.error();
  EXPECT_EQ(first.trace(), second.trace());
  // The size check keeps the equality from passing on two nearly empty traces.
  EXPECT_GT(first.trace().size(), 20U);
}

TEST(Machine, TheRunEndsInAnAlertAndSaysSo) {
  Scenario run("launch main\nwait 1\n");
  ASSERT_EQ(run.status(), 0) << run.error();
  // With no keychain password given, the run stops while main waits in an alert, and the last
  // event must say so.
  EXPECT_EQ(run.events().back(), "script end \"the script ended while main waits in an alert\"");
}

TEST(Machine, KillEndsTheProgramAtOnceAndItsTimersWithIt) {
  Scenario run("keychain password x\nlaunch main\nanswer Ok\nwait 1\nkill main\nwait 5\n");
  ASSERT_EQ(run.status(), 0) << run.error();
  // indexOf gives a negative value when no event matches, which the next assertion catches.
  const int killed = run.indexOf("system killed main");
  ASSERT_GE(killed, 0);
  // The kill must be the last trace line: any timer of main firing during the following five
  // seconds would add lines after it.
  EXPECT_EQ(static_cast<std::size_t>(killed) + 1, run.trace().size()) << run.dump();
  // running() returns nullptr for a program that is not running.
  EXPECT_EQ(run.machine().running("main"), nullptr);
}

}  // namespace

namespace {

// Whatever escapes while a line acts is that line's script error, not a crash
// and not a run reported as done. The trace's sink failing with a plain
// exception stands in for any such error.
TEST(ScriptErrors, AnErrorEscapingWhileALineActsIsThatLinesError) {
  sim::MachineOptions options = calmora_programs::machineOptions();
  options.traceSink = [](const std::string& line) {
    if (line.find("script \"hover on\"") != std::string::npos) throw std::out_of_range("the sink gave up");
  };
  sim::ScenarioRunner runner(options);
  EXPECT_EQ(runner.run("appearance dark\nwait 1\nhover on\nwait 1\n"), sim::ScenarioRunner::kScriptError);
  EXPECT_EQ(runner.error(), "line 3: the sink gave up");
}

}  // namespace
