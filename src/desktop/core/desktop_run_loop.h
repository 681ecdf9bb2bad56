// The main thread's run loop on Qt with the platform's modes (see
// run_loop_modes.h): repeating timers on their interval grid, held back while
// their modes are not current and fired once when they return, never fired
// into their own running handler; runUntilDate as a nested loop with a
// deadline; runOnce serving exactly the next thing that happens.
#pragma once

#include <chrono>
#include <memory>
#include <set>

#include <QEventLoop>
#include <QObject>

#include "platform/run_loop.h"

namespace desktop {

class DesktopTimer;

class DesktopRunLoop : public platform::RunLoop {
 public:
  DesktopRunLoop();
  ~DesktopRunLoop() override;

  platform::TimerRef scheduledRepeatingTimer(double intervalSeconds, platform::TimerHandler handler) override;
  void addTimerForCommonModes(const platform::TimerRef& timer) override;
  void runUntilDate(double secondsFromNow) override;
  void runOnce() override;

  // Marks one thing served on the main thread (a timer's tick, a queued call):
  // the innermost runOnce returns after it.
  static void served();

  // Timers forget the loop when they are invalidated.
  void forget(DesktopTimer* timer);

 private:
  void releaseHeldTimers();

  std::set<std::shared_ptr<DesktopTimer>> timers_;  // the loop keeps its timers until they are invalidated
  int modeObserver_ = 0;
  QObject* servedFilter_ = nullptr;
};

}  // namespace desktop
