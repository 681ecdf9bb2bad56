// The heart of the simulated machine: one virtual clock, one event queue, and a
// single baton handed between the threads of the simulated programs and the
// driver (the scenario runner). Exactly one thread runs at a time, so the whole
// machine is deterministic, yet each program keeps its own stack: a program
// blocked in a modal alert or a nested wait never holds another back.
//
// Whoever holds the baton takes the next eligible item from the queue. An item
// of its own it runs at once; an item of another program it hands over with the
// baton. When nothing is due up to the driver's horizon, the baton goes back to
// the driver.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/run_loop.h"
#include "sim/trace.h"

namespace sim {

class Process;

constexpr Micros kMicrosPerSecond = 1'000'000;
Micros toMicros(double seconds);

class SimTimer : public platform::Timer {
 public:
  SimTimer(Process& owner, Micros start, Micros interval, platform::TimerHandler handler)
      : owner_(owner), start_(start), interval_(interval), handler_(std::move(handler)) {}
  bool isValid() const override { return valid_; }
  void invalidate() override { valid_ = false; }

  Process& owner() const { return owner_; }
  platform::ModeSet modes() const { return modes_; }
  void addModes(platform::ModeSet modes) { modes_ |= modes; }
  bool firing() const { return firing_; }
  // The first scheduled time strictly after `now`.
  Micros nextFireAfter(Micros now) const;
  void fire();

 private:
  Process& owner_;
  Micros start_;
  Micros interval_;
  platform::TimerHandler handler_;
  platform::ModeSet modes_ = platform::kDefaultRunLoopMode;
  bool valid_ = true;
  bool firing_ = false;
};

// One thing that happens at a virtual time: a timer firing or a piece of work
// run by its owner (a program's thread, or the machine itself when owner is null).
struct Item {
  Micros due = 0;
  std::uint64_t seq = 0;
  Process* owner = nullptr;
  platform::ModeSet modes = platform::kRunLoopCommonModes;
  std::shared_ptr<SimTimer> timer;
  std::function<void()> work;
};

// One level of a program's run loop: the top level, a nested wait, a modal alert.
struct WaitFrame {
  platform::ModeSet mode = platform::kDefaultRunLoopMode;
  bool topLevel = false;  // its mode is event tracking while a menu is open
  bool oneTurn = false;   // done after one item of the program has run
  bool done = false;
};

// Unwinds a program's thread when it is killed or ends itself.
struct ProcessEnded {
  bool killed;
};

class Scheduler {
 public:
  Scheduler();
  ~Scheduler();

  Micros now() const { return now_; }
  void post(Item item);

  // Driver side: run everything due up to `target`, then set the clock to it.
  void driveUntil(Micros target);
  // Starts a program's thread; it waits for the baton, then runs `body`.
  void spawn(Process& process, std::function<void()> body);
  // Driver side: ends a program at once, unwinding its thread.
  void kill(Process& process);

  // Program side: serve the loop until the frame is done.
  void serve(Process& self, WaitFrame& frame);
  // Program side: the program ends itself (does not return).
  [[noreturn]] void exitCurrent(Process& self);

  // A failure of our own machinery inside a program (a bad interface
  // description, an exception escaping the program), reported to the driver.
  const std::optional<std::string>& failure() const { return failure_; }
  // The exception behind failure(), so the driver can tell what kind it was.
  const std::exception_ptr& failureException() const { return failureException_; }

 private:
  std::optional<Item> takeNextEligible();
  bool eligible(const Item& item) const;
  void run(Process& self, Item& item);
  void handTo(const void* next, const void* me);
  void deliver(Item item, const void* me);
  void reap();
  void dropItemsOf(const Process& process);
  void countProgress();

  const void* driverToken() const { return &driverToken_; }

  Micros now_ = 0;
  Micros horizon_ = 0;
  std::uint64_t nextSeq_ = 0;
  std::map<std::pair<Micros, std::uint64_t>, Item> queue_;

  std::mutex mutex_;
  std::condition_variable changed_;
  const void* holder_;
  int driverToken_ = 0;
  std::optional<Item> driverDelivery_;

  std::vector<Process*> running_;
  std::optional<std::string> failure_;
  std::exception_ptr failureException_;
  Micros progressAt_ = -1;
  std::uint64_t progressCount_ = 0;
};

}  // namespace sim
