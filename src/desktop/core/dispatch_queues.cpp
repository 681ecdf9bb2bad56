/*
 * The main queue posts each job as a queued call to an object on the main thread; the background
 * queue passes jobs to one worker through a mutex-guarded deque and a condition variable.
 */
#include "desktop/core/dispatch_queues.h"

#include <QMetaObject>

namespace desktop {

MainQueue::MainQueue() : receiver_(new QObject) {}

MainQueue::~MainQueue() { delete receiver_; }

void MainQueue::async(std::function<void()> work) {
  QMetaObject::invokeMethod(receiver_, [work = std::move(work)] { work(); }, Qt::QueuedConnection);
}

// worker_ is the last member, so the mutex, condition and deque exist before the thread starts
// run().
BackgroundQueue::BackgroundQueue() : worker_([this] { run(); }) {}

BackgroundQueue::~BackgroundQueue() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  worker_.join();
}

void BackgroundQueue::async(std::function<void()> work) {
  {
    std::lock_guard lock(mutex_);
    work_.push_back(std::move(work));
  }
  wake_.notify_one();
}

void BackgroundQueue::run() {
  for (;;) {
    std::function<void()> next;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !work_.empty(); });
      // Empty after waking means stopping_ is set: the worker leaves only once every queued job
      // has run, so the destructor's join waits for them.
      if (work_.empty()) return;
      next = std::move(work_.front());
      work_.pop_front();
    }
    // Runs without the lock, so a job may queue more work without deadlocking.
    next();
  }
}

}  // namespace desktop
