// One contract, two backends: every case runs on the simulated machine and on
// the desktop core and must behave the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string>
#include <vector>

#include "backends.h"

namespace contract {
namespace {

// A typed fixture: each TYPED_TEST runs once per backend type, and run hands the body to that
// backend's static run, which supplies the Context.
template <class Backend>
class Contract : public ::testing::Test {
 protected:
  void run(const Body& body) { Backend::run(body); }
};

using Backends = ::testing::Types<SimulatedMachine, DesktopCore>;
// Gives each instance a readable suffix instead of its index; the int argument is ignored.
class BackendNames {
 public:
  template <class T>
  static std::string GetName(int) {
    return std::is_same_v<T, SimulatedMachine> ? "SimulatedMachine" : "DesktopCore";
  }
};
TYPED_TEST_SUITE(Contract, Backends, BackendNames);

// Times of a timer's ticks, relative to when it was made.
struct Ticks {
  std::vector<double> at;
  // Both bounds are strict, so a tick exactly at from or at to is not counted; callers shift
  // bounds by 0.001 to place ticks on one side.
  std::size_t between(double from, double to) const {
    return static_cast<std::size_t>(std::count_if(at.begin(), at.end(), [&](double t) { return t > from && t < to; }));
  }
};

// runUntilDate takes a span from now. Over 1.1 s a 0.2 s timer ticks at 0.2, 0.4, 0.6, 0.8 and
// 1.0, and 1.2 lies beyond, so five ticks. The 1e-6 covers floating sums on the simulated clock.
TYPED_TEST(Contract, RepeatingTimerTicksOnItsIntervalGrid) {
  this->run([](Context& c) {
    Ticks ticks;
    const double start = c.now();
    auto timer = c.app().currentRunLoop().scheduledRepeatingTimer(
        0.2, [&](platform::Timer&) { ticks.at.push_back(c.now() - start); });
    c.app().currentRunLoop().runUntilDate(1.1);
    timer->invalidate();
    ASSERT_EQ(ticks.at.size(), 5U);
    for (std::size_t i = 0; i < ticks.at.size(); ++i)
      EXPECT_NEAR(ticks.at[i], 0.2 * static_cast<double>(i + 1), c.tolerance() + 1e-6) << "tick " << i;
    // Invalidated: no more ticks.
    c.app().currentRunLoop().runUntilDate(0.5);
    EXPECT_EQ(ticks.at.size(), 5U);
    EXPECT_FALSE(timer->isValid());
  });
}

// The grid is counted from the timer's creation, not from the menu closing. With the menu closed
// at 0.5, nextOnGrid is floor(0.501 / 0.2 + 1) × 0.2 = 3 × 0.2 = 0.6, so exactly one tick must
// land between 0.499 and 0.599, and the next at 0.6.
TYPED_TEST(Contract, DefaultModeTimerIsHeldBackWhileAMenuIsOpenAndFiresOnceAfter) {
  this->run([](Context& c) {
    constexpr double interval = 0.2;
    Ticks ticks;
    const double start = c.now();
    auto timer = c.app().currentRunLoop().scheduledRepeatingTimer(
        interval, [&](platform::Timer&) { ticks.at.push_back(c.now() - start); });
    const double menuOpened = c.now() - start;
    c.trackMenu(0.5);  // the ticks at 0.2 and 0.4 fall due meanwhile
    const double menuClosed = c.now() - start;
    c.app().currentRunLoop().runUntilDate(0.5);
    timer->invalidate();
    EXPECT_EQ(ticks.between(menuOpened, menuClosed - 0.001), 0U) << "a tick fired while the menu was open";
    // The held-back tick fires once when the mode returns, not once per missed
    // tick; the next comes on the grid.
    const double nextOnGrid = std::floor((menuClosed + 0.001) / interval + 1.0) * interval;
    EXPECT_EQ(ticks.between(menuClosed - 0.001, nextOnGrid - 0.001), 1U);
    const auto first = std::find_if(ticks.at.begin(), ticks.at.end(), [&](double t) { return t >= menuClosed - 0.001; });
    ASSERT_NE(first, ticks.at.end());
    EXPECT_NEAR(*first, menuClosed, c.tolerance() + 0.001);
    ASSERT_NE(first + 1, ticks.at.end());
    EXPECT_NEAR(*(first + 1), nextOnGrid, c.tolerance() + 0.001);
  });
}

// Once added for common modes, a 0.1 s timer keeps ticking through a menu and an alert: about four
// ticks in 0.45 s each, with 3 to 5 allowed for real-time jitter.
TYPED_TEST(Contract, CommonModesTimerFiresWhileAMenuIsOpenOrAnAlertRuns) {
  this->run([](Context& c) {
    int ticks = 0;
    auto timer = c.app().currentRunLoop().scheduledRepeatingTimer(0.1, [&](platform::Timer&) { ++ticks; });
    c.app().currentRunLoop().addTimerForCommonModes(timer);
    c.trackMenu(0.45);
    const int duringMenu = ticks;
    c.runAlert(0.45);
    const int duringAlert = ticks - duringMenu;
    timer->invalidate();
    EXPECT_GE(duringMenu, 3);
    EXPECT_LE(duringMenu, 5);
    EXPECT_GE(duringAlert, 3);
    EXPECT_LE(duringAlert, 5);
  });
}

// The alert holds back the ticks due at 0.1 to 0.4. The 0.04 s wait ends at about 0.46, before the
// grid tick at 0.5, so exactly one tick, the held-back one, may follow.
TYPED_TEST(Contract, DefaultModeTimerIsHeldBackWhileAnAlertRuns) {
  this->run([](Context& c) {
    int ticks = 0;
    auto timer = c.app().currentRunLoop().scheduledRepeatingTimer(0.1, [&](platform::Timer&) { ++ticks; });
    c.runAlert(0.42);
    const int duringAlert = ticks;
    c.app().currentRunLoop().runUntilDate(0.04);  // the grid's next tick (0.5) lies beyond
    timer->invalidate();
    EXPECT_EQ(duringAlert, 0);
    EXPECT_EQ(ticks, 1) << "the held-back tick fires once when the alert ends";
  });
}

// The first call runs the loop nested for 0.35 s; the timer must not fire inside it, so deepest
// stays 1. The 3 to 5 range covers the dropped ticks and whether a tick at 0.8 lands.
TYPED_TEST(Contract, TimerNeverFiresIntoItsOwnRunningHandler) {
  this->run([](Context& c) {
    int depth = 0;
    int deepest = 0;
    int calls = 0;
    auto timer = c.app().currentRunLoop().scheduledRepeatingTimer(0.1, [&](platform::Timer&) {
      ++depth;
      ++calls;
      deepest = std::max(deepest, depth);
      // A handler that waits, as Lumbrest's does while a launch settles.
      if (calls == 1) c.app().currentRunLoop().runUntilDate(0.35);
      --depth;
    });
    c.app().currentRunLoop().runUntilDate(0.8);
    timer->invalidate();
    EXPECT_EQ(deepest, 1);
    // First tick at 0.1 waits until 0.45; the ticks due meanwhile are dropped,
    // then 0.5, 0.6, 0.7 (0.8 may fall on the deadline).
    EXPECT_GE(calls, 3);
    EXPECT_LE(calls, 5);
  });
}

// The queued block must run during the nested wait, which returns no earlier than 2 ms before its
// 0.3 s deadline and no later than the backend's tolerance after it.
TYPED_TEST(Contract, NestedWaitReturnsAtItsDeadlineAndServesMeanwhile) {
  this->run([](Context& c) {
    bool ran = false;
    c.app().mainQueue().async([&] { ran = true; });
    const double before = c.now();
    c.app().currentRunLoop().runUntilDate(0.3);
    const double waited = c.now() - before;
    EXPECT_TRUE(ran);
    EXPECT_GE(waited, 0.3 - 0.002);
    EXPECT_LE(waited, 0.3 + c.tolerance());
  });
}

// runOnce blocks until the first thing due, here the tick at 0.25 s, serves it and returns, so
// exactly one tick and about 0.25 s pass.
TYPED_TEST(Contract, RunOnceWaitsForTheNextThingAndServesIt) {
  this->run([](Context& c) {
    int ticks = 0;
    auto timer = c.app().currentRunLoop().scheduledRepeatingTimer(0.25, [&](platform::Timer&) { ++ticks; });
    const double before = c.now();
    c.app().currentRunLoop().runOnce();
    const double waited = c.now() - before;
    timer->invalidate();
    EXPECT_EQ(ticks, 1);
    EXPECT_GE(waited, 0.25 - 0.002);
    EXPECT_LE(waited, 0.25 + c.tolerance());
  });
}

// Main-queue blocks run only when the loop runs, in submission order. The background counter is
// atomic because global-queue blocks may run on other threads. Their replies are queued after 1 to
// 3 and must arrive as 10, 11, 12.
TYPED_TEST(Contract, MainQueueRunsInOrderAndTheGlobalQueueReportsBack) {
  this->run([](Context& c) {
    std::vector<int> order;
    for (int i = 1; i <= 3; ++i) c.app().mainQueue().async([&order, i] { order.push_back(i); });
    EXPECT_TRUE(order.empty()) << "async ran inside the call";
    std::atomic<int> background{0};
    platform::Application& app = c.app();
    for (int i = 10; i <= 12; ++i)
      app.globalQueue().async([&app, &order, &background, i] {
        background.fetch_add(1);
        app.mainQueue().async([&order, i] { order.push_back(i); });
      });
    c.app().currentRunLoop().runUntilDate(0.3);
    EXPECT_EQ(background.load(), 3);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 10, 11, 12}));
  });
}

// Missing keys read as 0, 0.0 and no string. Reads across types convert: 42 reads as 42.0 and
// "42", 0.25 as integer 0 and "0.25", and -1.75 as -1, so float-to-integer reads truncate toward
// zero.
TYPED_TEST(Contract, DefaultsReadBackThroughEveryTypedGetter) {
  this->run([](Context& c) {
    platform::UserDefaults& defaults = c.app().standardUserDefaults();
    EXPECT_EQ(defaults.integerForKey("contract-missing"), 0);
    EXPECT_EQ(defaults.floatForKey("contract-missing"), 0.0F);
    EXPECT_FALSE(defaults.stringForKey("contract-missing").has_value());
    defaults.setInteger(42, "contract-integer");
    defaults.setFloat(0.25F, "contract-float");
    defaults.setFloat(-1.75F, "contract-negative");
    EXPECT_TRUE(defaults.synchronize());
    EXPECT_EQ(defaults.integerForKey("contract-integer"), 42);
    EXPECT_EQ(defaults.floatForKey("contract-integer"), 42.0F);
    EXPECT_EQ(defaults.stringForKey("contract-integer"), "42");
    EXPECT_EQ(defaults.floatForKey("contract-float"), 0.25F);
    EXPECT_EQ(defaults.integerForKey("contract-float"), 0);
    EXPECT_EQ(defaults.stringForKey("contract-float"), "0.25");
    EXPECT_EQ(defaults.integerForKey("contract-negative"), -1);
    // The appearance is the backend's: light here, so the global style is missing.
    EXPECT_FALSE(defaults.stringForKey("AppleInterfaceStyle").has_value());
  });
}

// An observer with no object gets every post of the name, including one without an object, which
// shows as "(none)", and the filtered one only "main". unique() keeps parallel test processes on
// the bus apart, and the loop runs 50 ms slices for up to 3 s until all three have arrived.
TYPED_TEST(Contract, NotificationsAreDeliveredLaterAndFilteredByObject) {
  this->run([](Context& c) {
    const std::string name = c.unique("com.quorvel.contract.Poke");
    std::vector<std::string> anyObject;
    std::vector<std::string> onlyMain;
    auto& center = c.app().distributedCenter();
    center.addObserver(name, std::nullopt,
                       [&](const platform::Notification& n) { anyObject.push_back(n.object.value_or("(none)")); });
    center.addObserver(name, std::string("main"),
                       [&](const platform::Notification& n) { onlyMain.push_back(n.object.value_or("(none)")); });
    center.postNotification(name, std::string("main"));
    center.postNotification(name, std::string("other"));
    center.postNotification(name, std::nullopt);
    center.postNotification(c.unique("com.quorvel.contract.Unrelated"), std::string("main"));
    EXPECT_TRUE(anyObject.empty()) << "delivered inside the post";
    const double deadline = c.now() + 3.0;
    while (anyObject.size() < 3 && c.now() < deadline) c.app().currentRunLoop().runUntilDate(0.05);
    EXPECT_EQ(anyObject, (std::vector<std::string>{"main", "other", "(none)"}));
    EXPECT_EQ(onlyMain, (std::vector<std::string>{"main"}));
  });
}

// Both checks go through platform::isApplicationRunning. The running list must also show the
// program's own bundle with a positive process id.
TYPED_TEST(Contract, TheProgramCountsAsRunningAndAnUnknownOneDoesNot) {
  this->run([](Context& c) {
    const auto own = c.app().mainBundle().bundleIdentifier();
    ASSERT_TRUE(own.has_value());
    EXPECT_TRUE(platform::isApplicationRunning(c.app().sharedWorkspace(), *own));
    EXPECT_FALSE(platform::isApplicationRunning(c.app().sharedWorkspace(), "com.quorvel.NoSuchProgram"));
    const auto list = c.app().sharedWorkspace().runningApplications();
    EXPECT_TRUE(std::any_of(list.begin(), list.end(), [&](const platform::RunningApplication& a) {
      return a.bundleIdentifier == own && a.processIdentifier > 0;
    }));
  });
}

// The completion must come later from the run loop, with no application and an error naming the
// path; the loop is polled in 50 ms slices for up to 2 s.
TYPED_TEST(Contract, OpeningAMissingApplicationReportsAnError) {
  this->run([](Context& c) {
    bool called = false;
    std::optional<platform::Error> error;
    c.app().sharedWorkspace().openApplicationAtURL(
        "/nonexistent/Nothing.app", platform::OpenConfiguration{},
        [&](const std::optional<platform::RunningApplication>& launched, const std::optional<platform::Error>& e) {
          called = true;
          EXPECT_FALSE(launched.has_value());
          error = e;
        });
    EXPECT_FALSE(called) << "the completion ran inside the call";
    const double deadline = c.now() + 2.0;
    while (!called && c.now() < deadline) c.app().currentRunLoop().runUntilDate(0.05);
    EXPECT_TRUE(called);
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->localizedDescription.find("/nonexistent/Nothing.app"), std::string::npos);
  });
}

// Enabling fails for a helper not in the bundle. Enabling the real one must start it within 10 s,
// polled in 0.1 s slices. Disabling reports success yet must leave the helper running 0.3 s later.
TYPED_TEST(Contract, LoginItemsStartTheHelperAndStopLeavesItRunning) {
  this->run([](Context& c) {
    platform::LoginItems& items = c.app().loginItems();
    platform::Workspace& workspace = c.app().sharedWorkspace();
    const std::string helper = c.helperIdentifier();
    EXPECT_FALSE(items.setEnabled("com.quorvel.NoSuchHelper", true)) << "a helper that is not in the bundle";
    EXPECT_FALSE(platform::isApplicationRunning(workspace, helper));
    ASSERT_TRUE(items.setEnabled(helper, true));
    const double deadline = c.now() + 10.0;
    while (!platform::isApplicationRunning(workspace, helper) && c.now() < deadline)
      c.app().currentRunLoop().runUntilDate(0.1);
    EXPECT_TRUE(platform::isApplicationRunning(workspace, helper)) << "registering did not start the helper";
    EXPECT_TRUE(items.setEnabled(helper, false));
    c.app().currentRunLoop().runUntilDate(0.3);
    EXPECT_TRUE(platform::isApplicationRunning(workspace, helper)) << "unregistering stopped the helper";
  });
}

}  // namespace
}  // namespace contract
