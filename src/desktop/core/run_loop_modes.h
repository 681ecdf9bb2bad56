// The run-loop modes of a program's main thread on the desktop. Qt has no
// run-loop modes (a QTimer fires inside nested loops, menus and dialogs), so
// the backend keeps one stack of modes itself: interface code pushes
// kEventTrackingRunLoopMode while one of our menus is open and
// kModalPanelRunLoopMode while an alert runs; nested waits push the default
// mode. Timers whose modes do not include the current mode are held back and
// fire once when it returns. Main thread only.
#pragma once

#include <functional>

#include "platform/run_loop.h"

namespace desktop {

void pushRunLoopMode(platform::ModeSet mode);
void popRunLoopMode();
// The mode on top of the stack; kDefaultRunLoopMode when nothing is pushed.
platform::ModeSet currentRunLoopMode();

// Pushes a mode for the lifetime of the scope.
class RunLoopModeScope {
 public:
  explicit RunLoopModeScope(platform::ModeSet mode);
  ~RunLoopModeScope();
  RunLoopModeScope(const RunLoopModeScope&) = delete;
  RunLoopModeScope& operator=(const RunLoopModeScope&) = delete;
};

// Called after every change of the current mode (the run loop releases the
// timers it held back). Returns an id for removeRunLoopModeObserver.
int addRunLoopModeObserver(std::function<void()> observer);
void removeRunLoopModeObserver(int id);

}  // namespace desktop
