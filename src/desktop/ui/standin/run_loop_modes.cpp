// Stand-in mode stack (see desktop/core/run_loop_modes.h here).
#include "desktop/core/run_loop_modes.h"

#include <vector>

namespace desktop {
namespace {
// A function-local static, built on first use and shared by every caller.
std::vector<platform::ModeSet>& stack() {
  static std::vector<platform::ModeSet> modes;
  return modes;
}
}  // namespace

void pushRunLoopMode(platform::ModeSet mode) { stack().push_back(mode); }
void popRunLoopMode() {
  if (!stack().empty()) stack().pop_back();
}
// An empty stack reads as the default mode, and popRunLoopMode ignores pops on it.
platform::ModeSet currentRunLoopMode() { return stack().empty() ? platform::kDefaultRunLoopMode : stack().back(); }

}  // namespace desktop
