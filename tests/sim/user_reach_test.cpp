// The scripted user is no more able than a person: while a status menu is
// open, a click or close aimed at a window only closes the menu, as a click
// outside an open menu does. `send` is not held to that.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenario_fixture.h"
#include "sim/machine.h"
#include "sim/process.h"
#include "sim/sim_application.h"
#include "sim/sim_ui.h"

namespace {

using calmora_test::Scenario;

// Locked, the tips window shown at start, and the locked menu open over it.
const std::string kMenuOverTipsWindow =
    "keychain password secret\ndefaults iStatement 1\ndefaults firstTime 1\ndefaults iTip 0\n"
    "launch main\nwait 2.5\nhover on\nwait 0.2\nhover off\n";

std::vector<std::string> eventsAfter(const Scenario& run, const std::string& command, int from = 0) {
  const int at = run.indexOf("script \"" + command + "\"", from);
  if (at < 0) return {"<no " + command + ">"};
  const auto events = run.events();
  return {events.begin() + at + 1, events.end()};
}

bool tipWindowShown(Scenario& run) {
  auto& objects = run.machine().running("main")->app().interface().objects;
  return dynamic_cast<sim::SimWindow&>(*objects.at("tipWindow")).isVisible();
}

TEST(UserReach, AClickOnAWindowBehindAnOpenMenuOnlyClosesTheMenu) {
  Scenario run(kMenuOverTipsWindow + "click tipNextButton\nwait 0.05\n");
  ASSERT_EQ(run.status(), 0) << run.error();
  ASSERT_TRUE(run.has("main menu-open sMenu")) << run.dump();
  EXPECT_EQ(eventsAfter(run, "click tipNextButton"),
            (std::vector<std::string>{"main menu-close sMenu", "main ui passP text \"\""}))
      << run.dump();
  // With the menu closed, the same click reaches the window.
  ASSERT_EQ(run.more("click tipNextButton\nwait 0.05\n"), 0) << run.error();
  const int second = run.indexOf("script \"click tipNextButton\"", run.indexOf("script \"click tipNextButton\"") + 1);
  EXPECT_GE(run.indexOf("main ui picCount text", second), 0) << run.dump();
}

TEST(UserReach, ClosingAWindowBehindAnOpenMenuOnlyClosesTheMenu) {
  Scenario run(kMenuOverTipsWindow + "close tipWindow\nwait 0.05\n");
  ASSERT_EQ(run.status(), 0) << run.error();
  EXPECT_EQ(eventsAfter(run, "close tipWindow"),
            (std::vector<std::string>{"main menu-close sMenu", "main ui passP text \"\""}))
      << run.dump();
  EXPECT_TRUE(tipWindowShown(run));
  ASSERT_EQ(run.more("close tipWindow\nwait 0.05\n"), 0) << run.error();
  EXPECT_FALSE(tipWindowShown(run));
}

TEST(UserReach, SendIsNotHeldToWhatAPersonCanReach) {
  Scenario run(kMenuOverTipsWindow + "send tipNext:\nwait 0.05\n");
  ASSERT_EQ(run.status(), 0) << run.error();
  const auto after = eventsAfter(run, "send tipNext:");
  ASSERT_FALSE(after.empty());
  EXPECT_EQ(run.indexOf("main menu-close sMenu", run.indexOf("send tipNext:")), -1) << run.dump();
  EXPECT_GE(run.indexOf("main ui picCount text", run.indexOf("send tipNext:")), 0) << run.dump();
}

}  // namespace
