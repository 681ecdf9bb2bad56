// The run loop of a program's main thread and its timers.
#pragma once

#include <functional>
#include <memory>

namespace platform {

// Run-loop modes as a bit set. Default: the ordinary mode; EventTracking: a menu
// is open; Modal: a modal alert runs. Common = all three.
using ModeSet = unsigned;
constexpr ModeSet kDefaultRunLoopMode = 1U;
constexpr ModeSet kEventTrackingRunLoopMode = 2U;
constexpr ModeSet kModalPanelRunLoopMode = 4U;
constexpr ModeSet kRunLoopCommonModes = 7U;

// A repeating timer. It never fires into its own running handler: ticks that
// fall due meanwhile are dropped and the next comes at the first scheduled time
// after the handler returned. Ticks stay on the grid of the first one (start +
// n * interval). A tick that comes late, or that is held back while the current
// mode is not one of the timer's modes, fires once when it can, never once per
// missed tick. Timers are made, added and invalidated on the main thread.
class Timer {
 public:
  virtual ~Timer() = default;
  virtual bool isValid() const = 0;
  virtual void invalidate() = 0;
};
using TimerRef = std::shared_ptr<Timer>;
using TimerHandler = std::function<void(Timer&)>;

class RunLoop {
 public:
  virtual ~RunLoop() = default;
  // scheduledTimerWithTimeInterval:…repeats:YES — scheduled in the default mode.
  virtual TimerRef scheduledRepeatingTimer(double intervalSeconds, TimerHandler handler) = 0;
  // addTimer:forMode:NSRunLoopCommonModes — the timer then also fires while a
  // menu is open or a modal alert runs.
  virtual void addTimerForCommonModes(const TimerRef& timer) = 0;
  // runUntilDate: a date so many seconds from now. Serves timers, events and
  // notifications in the default mode until then (a nested wait); never spins.
  virtual void runUntilDate(double secondsFromNow) = 0;
  // runUntilDate: the distant past — one turn of the loop: it serves what
  // happens next and returns.
  virtual void runOnce() = 0;
};

}  // namespace platform
