// Switching automatic start off: the confirmation, the stop command, the
// unregistration and its error alert, the agreement written back.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "autolaunch/watch_scripts.h"
#include "scenario_fixture.h"

namespace {

using autolaunch_test::kUnagreedLaunch;
using autolaunch_test::linesWithAny;
using autolaunch_test::runningAlertIsTransparent;
using calmora_test::Scenario;
using Lines = std::vector<std::string>;

// This is the exact trace line of the reset alert: title, message ending in a traced backslash-n,
// the Cancel button and the confirm button.
const std::string kResetAlert =
    "main alert \"Auto Launching Alert\" \"You are to disable the auto launching feature of Calmora pro. If you are the "
    "administrator and installed Calmora pro on a Mac which used in public, you'd better keep this auto launching "
    "option on. Otherwise, user can dismiss the mute fuction by simply restarting the Mac.\\n\" \"Cancel\" \"disable "
    "auto launching\"";

// Guarding, with the agreement on disk (written after the statement so that
// the lock does not start a second registration of its own).
const std::string kGuarding = kUnagreedLaunch + "defaults iStatement 1\nsend forceLogin:\nwait 3\n";

// A missing key returns -1, so it is not confused with a stored 0. std::get throws if the value is
// held as another type.
std::int64_t storedStatement(Scenario& run) {
  const auto& defaults = run.machine().mainDefaults();
  auto found = defaults.find("iStatement");
  return found == defaults.end() ? -1 : std::get<std::int64_t>(found->second);
}

// What the reset shows and changes, from its alert on, without times.
Lines resetEffects(const Scenario& run) {
  // Collection starts at the reset alert, so the statement and the earlier registrations are left
  // out. When there is no alert, the result is empty.
  const int from = run.indexOf("alert \"Auto Launching Alert\"");
  Lines out;
  if (from < 0) return out;
  const auto events = run.events();
  for (std::size_t i = static_cast<std::size_t>(from); i < events.size(); ++i) {
    const std::string& event = events[i];
    // One matching fragment is enough. The break stops an event that holds several fragments from
    // being added twice.
    for (const char* fragment : {"main alert", "main answer", "main post", "main login-item", "main log \"error",
                                 "defaults iStatement", "beep", "exit helper"})
      if (event.find(fragment) != std::string::npos) {
        out.push_back(event);
        break;
      }
  }
  return out;
}

// Cancel changes nothing: only the alert and the answer appear, and the statement stays 1. A
// helper killed later is still found, which shows the watch kept running.
TEST(ResetAutoLaunching, CancelChangesNothingAndTheWatchGoesOn) {
  Scenario run(kGuarding + "send resetAutoLaunching:\n");
  ASSERT_EQ(run.status(), 0) << run.error();
  ASSERT_TRUE(run.has(kResetAlert)) << run.dump();
  EXPECT_TRUE(runningAlertIsTransparent(run, "main"));

  // more() goes on with the same run and machine, so the trace keeps growing.
  run.more("answer Cancel\nwait 2\n");
  ASSERT_EQ(run.status(), 0) << run.error();
  EXPECT_EQ(resetEffects(run), (Lines{kResetAlert, "main answer \"Cancel\""})) << run.dump();
  EXPECT_EQ(storedStatement(run), 1);

  run.more("kill helper\nwait 1\n");
  EXPECT_TRUE(run.has("main log \"found launcher not running, launch it.\"")) << "still guarding\n" << run.dump();
}

// name feeds both the test name and printing. unregistrationFails makes the login items fail
// first. effects is the expected output of resetEffects. stillRegistered says whether the helper
// remains a login item.
struct ConfirmCase {
  const char* name;
  bool unregistrationFails;
  Lines effects;
  bool stillRegistered;
};

// With this, gtest prints a case by its name instead of dumping its raw bytes.
void PrintTo(const ConfirmCase& confirmCase, std::ostream* out) { *out << confirmCase.name; }

class ResetConfirmed : public ::testing::TestWithParam<ConfirmCase> {};

TEST_P(ResetConfirmed, StopsTheHelperUnregistersThenWritesTheAgreementAndBeeps) {
  const ConfirmCase& c = GetParam();
  // "login-items fail" must come before the reset, so that it is the unregistration that fails.
  Scenario run(kGuarding + (c.unregistrationFails ? "login-items fail\n" : "") +
               "send resetAutoLaunching:\nanswer \"disable auto launching\"\nwait 0.2\n");
  ASSERT_EQ(run.status(), 0) << run.error();
  if (c.unregistrationFails) {
    // The error alert blocks main until it is answered, so the rest of the run only goes on after
    // "Got it".
    EXPECT_TRUE(runningAlertIsTransparent(run, "main")) << "the error alert";
    run.more("answer \"Got it\"\n");
  }
  run.more("wait 5\n");
  ASSERT_EQ(run.status(), 0) << run.error();
  EXPECT_EQ(resetEffects(run), c.effects) << run.dump();
  // The helper was told to quit before the registration was touched.
  EXPECT_LT(run.indexOf("exit helper"), run.indexOf("main login-item", run.indexOf("Auto Launching Alert")));
  // Guarding ends at 3.0 and the reset is answered then, so the unregistration lands at 3.2.
  EXPECT_DOUBLE_EQ(calmora_test::timeOf(run.linesWith("main login-item").back()), 3.2) << "0.2 s after the stop command";
  EXPECT_EQ(storedStatement(run), 0);
  EXPECT_FALSE(run.has("found launcher not running")) << "the watch is stopped\n" << run.dump();
  EXPECT_EQ(run.machine().running("helper"), nullptr);
  // A failed unregistration leaves the helper registered. The statement is still written as 0 and
  // the watch is still stopped.
  EXPECT_EQ(run.machine().loginItems().count("com.quorvel.Lumbrest"), c.stillRegistered ? 1U : 0U);
}

// Both cases end with the statement written as 0 and a beep. The failing case adds an error log
// and its alert between the failed "off" and that write.
INSTANTIATE_TEST_SUITE_P(
    Unregistration, ResetConfirmed,
    ::testing::Values(
        ConfirmCase{"Works",
                    false,
                    {kResetAlert, "main answer \"disable auto launching\"",
                     "main post \"VDVWKVKQSEAYNZJ\" \"com.quorvel.Calmora-Simple\"", "system exit helper",
                     "main login-item \"com.quorvel.Lumbrest\" off true", "main defaults iStatement 0", "main beep"},
                    false},
        ConfirmCase{"Fails",
                    true,
                    {kResetAlert, "main answer \"disable auto launching\"",
                     "main post \"VDVWKVKQSEAYNZJ\" \"com.quorvel.Calmora-Simple\"", "system exit helper",
                     "main login-item \"com.quorvel.Lumbrest\" off false",
                     "main log \"error on disabling auto launcher\"",
                     "main alert \"error\" \"error on turnning launcher off, please try it again\" \"Got it\"",
                     "main answer \"Got it\"", "main defaults iStatement 0", "main beep"},
                    true}),
    [](const ::testing::TestParamInfo<ConfirmCase>& param) { return std::string(param.param.name); });

}  // namespace
