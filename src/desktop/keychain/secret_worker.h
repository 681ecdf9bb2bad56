// The thread every Secret Service call runs on. A caller waits for its call
// until a deadline and then gives up (the call is cancelled), so no thread of
// the program, the main thread least of all, waits longer on the keyring.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/audio.h"  // OSStatus

// GLib's cancellable, declared here so that Qt code (whose "signals" keyword
// clashes with GLib's headers) can include the keychain.
typedef struct _GCancellable GCancellable;

namespace desktop::keychain {

using Clock = std::chrono::steady_clock;
using Deadline = Clock::time_point;
using SecretWork = std::function<platform::OSStatus(GCancellable*)>;

class SecretWorker {
 public:
  SecretWorker();
  ~SecretWorker();
  SecretWorker(const SecretWorker&) = delete;
  SecretWorker& operator=(const SecretWorker&) = delete;

  // The work's status, or `lateStatus` when it has not finished by the
  // deadline. Work given up on may still be running: it must own its data.
  platform::OSStatus run(SecretWork work, Deadline deadline, platform::OSStatus lateStatus);

 private:
  struct Job;
  void serve();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::shared_ptr<Job>> jobs_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace desktop::keychain
