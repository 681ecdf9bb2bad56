// Stand-in until the core's run loop lands: the interface code's view of the
// program's mode stack. Removed when src/desktop/core provides the header.
#pragma once

#include "platform/run_loop.h"

namespace desktop {

void pushRunLoopMode(platform::ModeSet mode);
void popRunLoopMode();
platform::ModeSet currentRunLoopMode();

class RunLoopModeScope {
 public:
  explicit RunLoopModeScope(platform::ModeSet mode) { pushRunLoopMode(mode); }
  ~RunLoopModeScope() { popRunLoopMode(); }
  RunLoopModeScope(const RunLoopModeScope&) = delete;
  RunLoopModeScope& operator=(const RunLoopModeScope&) = delete;
};

}  // namespace desktop
