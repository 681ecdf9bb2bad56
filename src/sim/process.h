// One running program on the simulated machine: its thread's scheduling state
// and the platform it sees.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/run_loop.h"
#include "sim/scheduler.h"

namespace sim {

class SimApplication;

class Process {
 public:
  Process(std::string name, std::int64_t pid, std::function<void(Process&)> onEnded);
  ~Process();

  const std::string& name() const { return name_; }
  std::int64_t pid() const { return pid_; }

  // The mode its run loop serves now: that of its innermost wait; the top
  // level tracks events while one of its menus is open.
  platform::ModeSet currentMode() const;

  SimApplication& app() { return *app_; }
  void setApp(std::unique_ptr<SimApplication> app);

  // Called once on the driver after the thread has ended.
  void onEnded() { if (onEnded_) onEnded_(*this); }

  // Scheduling state, used by the scheduler only while this process or the
  // driver holds the baton.
  std::thread thread;
  std::vector<WaitFrame*> frames;
  std::optional<Item> delivery;
  bool killRequested = false;
  bool finished = false;
  bool menuOpen = false;

 private:
  std::string name_;
  std::int64_t pid_;
  std::function<void(Process&)> onEnded_;
  std::unique_ptr<SimApplication> app_;
};

}  // namespace sim
