/*
 * Holds one program's record: destruction joins its thread if still joinable, and the run loop
 * mode it serves comes from its innermost wait frame.
 */
#include "sim/process.h"

#include "sim/sim_application.h"

namespace sim {

Process::Process(std::string name, std::int64_t pid, std::function<void(Process&)> onEnded)
    : name_(std::move(name)), pid_(pid), onEnded_(std::move(onEnded)) {}

Process::~Process() {
  if (thread.joinable()) thread.join();
}

void Process::setApp(std::unique_ptr<SimApplication> app) { app_ = std::move(app); }

platform::ModeSet Process::currentMode() const {
  if (frames.empty()) return platform::kDefaultRunLoopMode;
  const WaitFrame& top = *frames.back();
  // A top-level frame has no fixed mode of its own, so an open menu switches it to event tracking.
  if (top.topLevel) return menuOpen ? platform::kEventTrackingRunLoopMode : platform::kDefaultRunLoopMode;
  return top.mode;
}

}  // namespace sim
