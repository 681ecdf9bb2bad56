// The simulated machine as a contract backend: the case runs as the main
// program on a fresh machine, in virtual time.
#include <gtest/gtest.h>

#include "backends.h"
#include "sim/machine.h"
#include "sim/process.h"
#include "sim/sim_application.h"

namespace contract {
namespace {

class SimContext : public Context {
 public:
  SimContext(platform::Application& app, sim::Machine& machine) : app_(app), machine_(machine) {}
  platform::Application& app() override { return app_; }
  double now() override { return static_cast<double>(machine_.now()) / 1e6; }
  void trackMenu(double seconds) override { waitIn(platform::kEventTrackingRunLoopMode, seconds); }
  void runAlert(double seconds) override { waitIn(platform::kModalPanelRunLoopMode, seconds); }
  double tolerance() const override { return 0.0; }
  std::string unique(const std::string& base) const override { return base; }
  std::string helperIdentifier() const override { return sim::Machine::kHelperBundleId; }

 private:
  void waitIn(platform::ModeSet mode, double seconds) {
    auto& sim = dynamic_cast<sim::SimApplication&>(app_);
    sim::WaitFrame frame;
    frame.mode = mode;
    sim::WaitFrame* target = &frame;
    sim.schedule(sim::toMicros(seconds), [target] { target->done = true; });
    sim.serve(frame);
  }

  platform::Application& app_;
  sim::Machine& machine_;
};

}  // namespace

void SimulatedMachine::run(const Body& body) {
  sim::MachineOptions options;
  options.keepTrace = false;
  sim::Machine* machinePointer = nullptr;
  bool finished = false;
  options.mainProgram.entry = [&](platform::Application& app, int, char**) {
    SimContext context(app, *machinePointer);
    body(context);
    finished = true;
    return 0;
  };
  // A login item that only waits, so that starting it can be seen.
  options.helperProgram.entry = [](platform::Application& app, int, char**) {
    for (;;) app.currentRunLoop().runUntilDate(3600);
    return 0;
  };
  sim::Machine machine(options);
  machinePointer = &machine;
  machine.launch("main");
  // Virtual time: a minute of it costs nothing.
  for (int second = 0; second < 600 && machine.running("main") != nullptr; ++second) machine.advance(100'000);
  EXPECT_TRUE(finished) << "the case did not finish within a virtual minute";
}

}  // namespace contract
