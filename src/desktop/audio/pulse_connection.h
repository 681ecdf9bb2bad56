// One connection to the sound server (PulseAudio, or PipeWire's pulse server)
// on a libpulse threaded main loop. Every wait has a deadline, so no caller
// blocks longer than it allows; a lost or restarted server is noticed on the
// next use and connected again then; a server that stops answering is left
// alone for a moment after each time it let a caller wait in vain.
#pragma once

#include <pulse/context.h>
#include <pulse/operation.h>
#include <pulse/thread-mainloop.h>

#include <chrono>
#include <functional>
#include <string>

namespace desktop::audio {

using Clock = std::chrono::steady_clock;
using Deadline = Clock::time_point;
using LogFunction = std::function<void(const std::string&)>;

class PulseConnection {
 public:
  // After the server let a wait run out, how long later uses fail at once
  // rather than wait again (a stopped server would otherwise cost every
  // caller its whole budget, the mute tick twice a second).
  static constexpr std::chrono::seconds kQuietAfterSilence{2};

  // `log` hears when the server is lost or found again (once per change).
  PulseConnection(std::string clientName, LogFunction log);
  ~PulseConnection();
  PulseConnection(const PulseConnection&) = delete;
  PulseConnection& operator=(const PulseConnection&) = delete;

  // Holds the main loop's lock; everything below needs it held.
  class Lock {
   public:
    explicit Lock(PulseConnection& connection) : mainloop_(connection.mainloop_) { pa_threaded_mainloop_lock(mainloop_); }
    ~Lock() { pa_threaded_mainloop_unlock(mainloop_); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

   private:
    pa_threaded_mainloop* mainloop_;
  };

  // The context, ready for requests; connects (again) when needed. Null when
  // the server cannot be reached before the deadline.
  pa_context* readyContext(Deadline deadline);

  // Waits for an operation whose callback makes `done` true (and calls
  // signal()). False, with the operation cancelled, when the deadline passes
  // or the server goes away first; a server that let the deadline pass is
  // dropped, so the next use connects afresh.
  bool complete(pa_operation* operation, Deadline deadline, const std::function<bool()>& done);

  // Wakes the waiting caller; for callbacks on the main loop's thread.
  static void signal(void* connection);

  pa_threaded_mainloop* mainloop() { return mainloop_; }

 private:
  bool waitUntil(Deadline deadline, const std::function<bool()>& done);
  void connect();
  void drop();
  void reportLost(const std::string& why);

  std::string clientName_;
  LogFunction log_;
  pa_threaded_mainloop* mainloop_ = nullptr;
  pa_context* context_ = nullptr;
  Clock::time_point quietUntil_{};
  std::string failure_;  // why the context failed, as the server said then
  bool connectedOnce_ = false;
  bool lostReported_ = false;
};

}  // namespace desktop::audio
