/*
 * Runs the simulated machine on one virtual clock and one ordered queue, passing a single baton
 * between the driver and the program threads so that only its holder acts. Items are keyed by due
 * time, then by post order. The holder runs the earliest eligible item it owns, or hands that item
 * and the baton to its owner. When nothing is due up to the horizon, the baton goes back to the
 * driver, and reap joins threads that have finished.
 */
#include "sim/scheduler.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "sim/process.h"

namespace sim {

namespace {
// Items run at one virtual instant before the machine calls it a livelock.
constexpr std::uint64_t kMaxItemsPerInstant = 2'000'000;
}  // namespace

Micros toMicros(double seconds) { return static_cast<Micros>(std::llround(seconds * kMicrosPerSecond)); }

// Before the first firing the start itself is next; after it, the next slot strictly after now:
// with start 100 and interval 30, both now 130 and now 145 give 160. interval_ must not be zero,
// and the run loop clamps it to at least 1.
Micros SimTimer::nextFireAfter(Micros now) const {
  if (now < start_) return start_;
  const Micros elapsed = now - start_;
  return start_ + (elapsed / interval_ + 1) * interval_;
}

// firing_ stays set while the handler runs and is cleared by the destructor even if the handler
// throws; eligible() passes over items of a firing timer, so a nested wait inside the handler
// cannot fire the same timer again.
void SimTimer::fire() {
  firing_ = true;
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{firing_};
  handler_(*this);
}

Scheduler::Scheduler() : holder_(&driverToken_) {}

Scheduler::~Scheduler() {
  for (Process* process : std::vector<Process*>(running_)) kill(*process);
}

void Scheduler::post(Item item) {
  // The sequence number breaks ties, so items due at the same instant run in the order they were
  // posted.
  item.seq = nextSeq_++;
  const auto key = std::make_pair(item.due, item.seq);
  queue_.emplace(key, std::move(item));
}

bool Scheduler::eligible(const Item& item) const {
  // Machine items are always eligible; a program's item needs its modes (a timer's own, not the
  // item's) to meet the owner's current mode.
  if (item.owner == nullptr) return true;
  if (item.timer && item.timer->firing()) return false;
  const platform::ModeSet modes = item.timer ? item.timer->modes() : item.modes;
  return (modes & item.owner->currentMode()) != 0;
}

std::optional<Item> Scheduler::takeNextEligible() {
  for (auto it = queue_.begin(); it != queue_.end();) {
    // The map is ordered by due time, so the first item past the horizon ends the search; stale
    // items met on the way are erased, and ineligible ones stay queued and are skipped.
    if (it->first.first > horizon_) return std::nullopt;
    Item& item = it->second;
    const bool stale = (item.owner != nullptr && item.owner->finished) || (item.timer && !item.timer->isValid());
    if (stale) {
      it = queue_.erase(it);
      continue;
    }
    if (eligible(item)) {
      Item taken = std::move(item);
      queue_.erase(it);
      return taken;
    }
    ++it;
  }
  return std::nullopt;
}

void Scheduler::countProgress() {
  if (now_ != progressAt_) {
    progressAt_ = now_;
    progressCount_ = 0;
  }
  if (++progressCount_ > kMaxItemsPerInstant)
    throw std::runtime_error("the machine makes no progress at " + seconds3(now_) + " s (livelock)");
}

void Scheduler::run(Process& self, Item& item) {
  now_ = std::max(now_, item.due);
  countProgress();
  if (item.timer) {
    auto timer = item.timer;
    if (!timer->isValid()) return;
    timer->fire();
    // A repeating timer is posted again only if the handler left it valid; the new item's modes
    // are 0 because eligible() reads the timer's.
    if (timer->isValid()) post(Item{timer->nextFireAfter(now_), 0, &self, 0, timer, {}});
  } else if (item.work) {
    item.work();
  }
}

void Scheduler::handTo(const void* next, const void* me) {
  // Sets the new holder and wakes every waiting thread, then blocks until some thread hands the
  // baton back to me.
  std::unique_lock<std::mutex> lock(mutex_);
  holder_ = next;
  changed_.notify_all();
  changed_.wait(lock, [&] { return holder_ == me; });
}

// Gives an item (or, with none, the end of the horizon) to its owner.
void Scheduler::deliver(Item item, const void* me) {
  Process* owner = item.owner;
  if (owner == nullptr) {
    driverDelivery_ = std::move(item);
    handTo(driverToken(), me);
  } else {
    owner->delivery = std::move(item);
    handTo(owner, me);
  }
}

void Scheduler::serve(Process& self, WaitFrame& frame) {
  self.frames.push_back(&frame);
  struct Pop {
    Process& process;
    ~Pop() { process.frames.pop_back(); }
  } pop{self};

  while (!frame.done) {
    std::optional<Item> item = takeNextEligible();
    if (item && item->owner == &self) {
      run(self, *item);
    } else {
      if (item) {
        deliver(std::move(*item), &self);
      } else {
        handTo(driverToken(), &self);
      }
      // The baton is back: with an item of ours, or to be killed.
      if (self.killRequested) throw ProcessEnded{true};
      // No delivery means the driver handed the baton back without an item, so the queue is
      // searched again; continue also skips the oneTurn check, so a one-turn frame ends only after
      // an item has run.
      if (!self.delivery) continue;
      Item mine = std::move(*self.delivery);
      self.delivery.reset();
      run(self, mine);
    }
    if (frame.oneTurn) frame.done = true;
  }
}

void Scheduler::exitCurrent(Process& self) { (void)self; throw ProcessEnded{false}; }

void Scheduler::spawn(Process& process, std::function<void()> body) {
  running_.push_back(&process);
  // The thread waits for the baton under the lock, then drops the lock before the body runs,
  // because the body's own handTo calls take it.
  process.thread = std::thread([this, &process, body = std::move(body)] {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      changed_.wait(lock, [&] { return holder_ == &process; });
    }
    try {
      if (!process.killRequested) {
        process.delivery.reset();  // the start item itself carries nothing
        body();
      }
    } catch (const ProcessEnded&) {
    } catch (const std::exception& error) {
      // Only the first failure is kept; ProcessEnded from kill or exitCurrent is not a failure.
      if (!failure_) {
        failure_ = process.name() + ": " + error.what();
        failureException_ = std::current_exception();
      }
    }
    process.finished = true;
    std::lock_guard<std::mutex> lock(mutex_);
    holder_ = driverToken();
    changed_.notify_all();
  });
  // The start item: delivering it hands the baton to the new thread for the first time.
  post(Item{now_, 0, &process, platform::kRunLoopCommonModes, nullptr, [] {}});
}

void Scheduler::dropItemsOf(const Process& process) {
  for (auto it = queue_.begin(); it != queue_.end();) {
    if (it->second.owner == &process) {
      it = queue_.erase(it);
    } else {
      ++it;
    }
  }
}

void Scheduler::reap() {
  for (auto it = running_.begin(); it != running_.end();) {
    Process* process = *it;
    if (process->finished) {
      if (process->thread.joinable()) process->thread.join();
      dropItemsOf(*process);
      it = running_.erase(it);
      process->onEnded();
    } else {
      ++it;
    }
  }
}

void Scheduler::kill(Process& process) {
  if (process.finished) {
    reap();
    return;
  }
  // The killed thread either throws ProcessEnded from serve or, if it never started, skips its
  // body; either way it ends by giving the baton back here.
  process.killRequested = true;
  handTo(&process, driverToken());
  reap();
}

void Scheduler::driveUntil(Micros target) {
  // The horizon never lies before now: at now 5 s, driveUntil(3 s) runs what is due up to 5 s and
  // leaves the clock at 5 s.
  horizon_ = std::max(target, now_);
  for (;;) {
    reap();
    if (failure_) break;
    if (driverDelivery_) {
      Item item = std::move(*driverDelivery_);
      driverDelivery_.reset();
      now_ = std::max(now_, item.due);
      countProgress();
      if (item.work) item.work();
      continue;
    }
    std::optional<Item> item = takeNextEligible();
    if (!item) break;
    if (item->owner == nullptr) {
      driverDelivery_ = std::move(item);
      continue;
    }
    deliver(std::move(*item), driverToken());
  }
  reap();
  now_ = std::max(now_, horizon_);
}

}  // namespace sim
