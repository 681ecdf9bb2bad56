// The two dispatch queues: the main queue runs work on the main thread in the
// order it was queued (as queued calls of Qt, which the run loop serves); the
// global queue runs work on one background worker, also in order.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include <QObject>

#include "platform/services.h"

namespace desktop {

class MainQueue : public platform::DispatchQueue {
 public:
  MainQueue();  // made on the main thread
  ~MainQueue() override;
  void async(std::function<void()> work) override;

 private:
  QObject* receiver_;  // lives on the main thread
};

class BackgroundQueue : public platform::DispatchQueue {
 public:
  BackgroundQueue();
  ~BackgroundQueue() override;  // finishes the work already queued
  void async(std::function<void()> work) override;

 private:
  void run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> work_;
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace desktop
