#include "desktop/audio/pulse_connection.h"

#include <pulse/error.h>
#include <pulse/mainloop-api.h>
#include <pulse/timeval.h>

#include <iostream>
#include <stdexcept>

namespace desktop::audio {
namespace {

bool isGood(pa_context* context) { return PA_CONTEXT_IS_GOOD(pa_context_get_state(context)); }

}  // namespace

PulseConnection::PulseConnection(std::string clientName, LogFunction log)
    : clientName_(std::move(clientName)), log_(std::move(log)) {
  if (!log_) log_ = [](const std::string& line) { std::cerr << line << '\n'; };
  mainloop_ = pa_threaded_mainloop_new();
  if (mainloop_ == nullptr || pa_threaded_mainloop_start(mainloop_) < 0)
    throw std::runtime_error("cannot start the sound server's client thread (libpulse)");
}

PulseConnection::~PulseConnection() {
  {
    Lock lock(*this);
    drop();
  }
  pa_threaded_mainloop_stop(mainloop_);
  pa_threaded_mainloop_free(mainloop_);
}

void PulseConnection::signal(void* connection) {
  pa_threaded_mainloop_signal(static_cast<PulseConnection*>(connection)->mainloop_, 0);
}

void PulseConnection::connect() {
  context_ = pa_context_new(pa_threaded_mainloop_get_api(mainloop_), clientName_.c_str());
  if (context_ == nullptr) return;
  failure_ = "the connection failed";
  pa_context_set_state_callback(
      context_,
      [](pa_context* context, void* self) {
        // Kept now: later calls on a failed context overwrite the reason.
        if (pa_context_get_state(context) == PA_CONTEXT_FAILED)
          static_cast<PulseConnection*>(self)->failure_ = pa_strerror(pa_context_errno(context));
        signal(self);
      },
      this);
  // Never start a server of our own: the desktop's server is the one whose
  // speaker matters, and a spawned one would play nowhere.
  if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
    reportLost(pa_strerror(pa_context_errno(context_)));
    drop();
  }
}

void PulseConnection::drop() {
  if (context_ == nullptr) return;
  pa_context_set_state_callback(context_, nullptr, nullptr);
  pa_context_disconnect(context_);
  pa_context_unref(context_);
  context_ = nullptr;
}

void PulseConnection::reportLost(const std::string& why) {
  if (lostReported_) return;
  lostReported_ = true;
  log_(std::string(connectedOnce_ ? "the sound server went away: " : "no sound server to connect to: ") + why +
       " (retrying on each use)");
}

pa_context* PulseConnection::readyContext(Deadline deadline) {
  if (context_ != nullptr && !isGood(context_)) {
    reportLost(failure_);
    drop();
  }
  const auto isReady = [this] { return context_ != nullptr && pa_context_get_state(context_) == PA_CONTEXT_READY; };
  // After a server let a call run out of time, callers get a quick "no"
  // for a while instead of each waiting out its whole budget again.
  if (!isReady() && Clock::now() < quietUntil_) return nullptr;
  if (context_ == nullptr) connect();
  if (context_ == nullptr) return nullptr;
  waitUntil(deadline, [&] { return isReady() || !isGood(context_); });
  if (isReady()) {
    if (lostReported_) log_("connected to the sound server again");
    connectedOnce_ = true;
    lostReported_ = false;
    return context_;
  }
  if (!isGood(context_)) {
    reportLost(failure_);
    drop();
  } else {
    // Still connecting: it may finish in the background; until then, quiet.
    reportLost("it did not answer in time");
    quietUntil_ = Clock::now() + kQuietAfterSilence;
  }
  return nullptr;
}

bool PulseConnection::complete(pa_operation* operation, Deadline deadline, const std::function<bool()>& done) {
  if (operation == nullptr) return false;
  const bool finished = waitUntil(deadline, [&] { return done() || context_ == nullptr || !isGood(context_); }) && done();
  if (!finished) pa_operation_cancel(operation);
  pa_operation_unref(operation);
  if (!finished && context_ != nullptr) {
    if (isGood(context_)) {
      reportLost("it did not answer in time");
      drop();
      quietUntil_ = Clock::now() + kQuietAfterSilence;
    } else {
      reportLost(failure_);
      drop();
    }
  }
  return finished;
}

bool PulseConnection::waitUntil(Deadline deadline, const std::function<bool()>& done) {
  pa_mainloop_api* api = pa_threaded_mainloop_get_api(mainloop_);
  pa_time_event* alarm = nullptr;
  while (!done()) {
    const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now()).count();
    if (left <= 0) break;
    // The alarm runs on the wall clock, the deadline on the monotonic one: it
    // is set anew on every turn, so an early alarm only means one more turn.
    timeval when{};
    pa_timeval_add(pa_gettimeofday(&when), static_cast<pa_usec_t>(left) + 1000);
    const auto wake = [](pa_mainloop_api*, pa_time_event*, const timeval*, void* loop) {
      pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(loop), 0);
    };
    if (alarm == nullptr)
      alarm = api->time_new(api, &when, wake, mainloop_);
    else
      api->time_restart(alarm, &when);
    pa_threaded_mainloop_wait(mainloop_);
  }
  if (alarm != nullptr) api->time_free(alarm);
  return done();
}

}  // namespace desktop::audio
