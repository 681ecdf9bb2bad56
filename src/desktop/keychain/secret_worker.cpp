/*
 * Runs Secret Service jobs one at a time, in arrival order, on a single thread. run queues a
 * shared Job and blocks on that job's own mutex and condition variable until the worker marks it
 * done or the deadline passes. On timeout it cancels the job's GCancellable so blocking calls
 * inside the work return early. Caller and worker both hold the Job by shared_ptr, so whichever
 * finishes last frees it.
 */
#include "desktop/keychain/secret_worker.h"

#include <gio/gio.h>

namespace desktop::keychain {

struct SecretWorker::Job {
  SecretWork work;
  Deadline deadline;
  // Each job has its own cancellable, so cancelling one never affects another; the destructor
  // releases it.
  GCancellable* cancellable = g_cancellable_new();
  std::mutex mutex;
  std::condition_variable finished;
  bool done = false;
  platform::OSStatus status = 0;

  ~Job() { g_object_unref(cancellable); }
};

// thread_ is declared last, so the mutex, condition variable and queue exist before serve starts
// using them.
SecretWorker::SecretWorker() : thread_([this] { serve(); }) {}

SecretWorker::~SecretWorker() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    // Only queued jobs are cancelled. The one serve is running has already left jobs_, so join
    // waits for it to end.
    for (const auto& job : jobs_) g_cancellable_cancel(job->cancellable);
  }
  wake_.notify_all();
  thread_.join();
}

platform::OSStatus SecretWorker::run(SecretWork work, Deadline deadline, platform::OSStatus lateStatus) {
  auto job = std::make_shared<Job>();
  job->work = std::move(work);
  job->deadline = deadline;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    jobs_.push_back(job);
  }
  wake_.notify_all();
  std::unique_lock<std::mutex> lock(job->mutex);
  if (job->finished.wait_until(lock, deadline, [&] { return job->done; })) return job->status;
  // Cancelled calls return at once, so the worker is free for the next caller.
  g_cancellable_cancel(job->cancellable);
  return lateStatus;
}

void SecretWorker::serve() {
  for (;;) {
    std::shared_ptr<Job> job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
      // Stopping returns without running what is still queued; those callers get lateStatus at
      // their deadline.
      if (stopping_) return;
      job = jobs_.front();
      jobs_.pop_front();
    }
    // A caller that has given up already gets nothing from running it late.
    const bool late = Clock::now() >= job->deadline || g_cancellable_is_cancelled(job->cancellable);
    const platform::OSStatus status = late ? platform::OSStatus{0} : job->work(job->cancellable);
    std::lock_guard<std::mutex> lock(job->mutex);
    job->status = status;
    // A late job leaves done false, so its caller's wait predicate stays false and it returns
    // lateStatus at its deadline.
    job->done = !late;
    job->finished.notify_all();
  }
}

}  // namespace desktop::keychain
