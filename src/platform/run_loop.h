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
// after the handler returned.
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
  // notifications in the default mode until then; never sleeps.
  virtual void runUntilDate(double secondsFromNow) = 0;
  // runUntilDate: the distant past — one turn of the loop: it serves what
  // happens next and returns.
  virtual void runOnce() = 0;
};

}  // namespace platform
