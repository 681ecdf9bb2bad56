// The example of the administrator's first day runs through and tells the
// story it claims to tell.
#include <gtest/gtest.h>

#include <fstream>
#include <vector>
#include <sstream>

#include "lock_scripts.h"
#include "sim/machine.h"

namespace {

using calmora_test::Scenario;
using namespace lock_test;

// Reads the example script; an unreadable file yields empty text, which the test's first assertion
// reports.
std::string firstDayScript() {
  std::ifstream in(std::string(CALMORA_EXAMPLES_DIR) + "/first-day.scn");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(FirstDayExample, SetsUpLocksUnlocksLocksAgainAndQuitsThroughThePanel) {
  const std::string script = firstDayScript();
  ASSERT_FALSE(script.empty()) << "examples/first-day.scn is missing";
  Scenario run(script);
  ASSERT_EQ(run.status(), 0) << run.error();

  // The milestones of the day, in this order.
  int at = 0;
  // The milestones must appear in this order, each at a later trace line than the one before.
  const std::vector<std::string> steps{
      "main defaults iStatement 1",
      "main alert \"Password Setting\"",
      "main keychain add " + kAccount + " \"Quiet Library 7\"",
      "main audio set mute outp 0 1",
      "main menu-open sMenu",
      "main ui passP text \"\"",  // the wrong password
      "main menu realMenu",
      "main audio set volm outp 1 0.400",
      "script \"send lockApp:\"",
      "main menu sMenu",
      "main audio set mute outp 0 1",
      "main ui p6Panel front",
      "main post \"VDVWKVKQSEAYNZJ\"",
      "main sound \"Subshort.mp3\"",
      "system exit main",
  };
  // indexOf searches from at onward, and at moves past each hit, so a repeated text such as the
  // mute line must match two separate trace lines.
  for (const std::string& step : steps) {
    const int found = run.indexOf(step, at);
    ASSERT_GE(found, 0) << "missing after line " << at << ": " << step << "\n" << run.dump();
    at = found + 1;
  }

  // Only the right password unlocked.
  EXPECT_EQ(count(run, "main menu realMenu"), 1U) << run.dump();
  // After quitting through the panel, the main program is no longer running.
  EXPECT_EQ(run.machine().running("main"), nullptr);
  const sim::AudioDeviceState& device = run.machine().audioDevice();
  // The device ends unmuted, with channel 0 at the 0.4 set while unlocked and channel 1 at 0.7.
  EXPECT_EQ(device.mute, 0U);
  EXPECT_FLOAT_EQ(device.volume[0], 0.4F);
  EXPECT_FLOAT_EQ(device.volume[1], 0.7F);
  // The keychain still holds the password set at the start of the day.
  EXPECT_EQ(run.machine().keychain().items.at(0).data, bytesOf("Quiet Library 7"));
}

}  // namespace
