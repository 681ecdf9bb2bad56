/*
 * Plays SoundData through the shared threaded-mainloop PulseAudio connection. play() creates a
 * stream and a heap Playback record, and the server's callbacks then drive that record. The write
 * callback feeds sample bytes in the pieces the server asks for, then starts a drain. Drain
 * completion, stream failure or termination, and a timer set to the sound's length plus
 * kDrainAllowance all lead to finish(), and whichever comes first wins. finish() runs once: it
 * tears down the timer and stream, drops the record's self-reference and calls ended.
 */
#include "desktop/sound/sound_output.h"

#include <pulse/stream.h>
#include <pulse/timeval.h>

#include <algorithm>

namespace desktop::sound {
namespace {

// One sound on its way through the server; lives on the output's thread.
struct Playback {
  std::shared_ptr<const SoundData> data;
  std::function<void()> ended;
  std::shared_ptr<Playback> self;  // alive until the end, whoever holds the sound
  pa_mainloop_api* api = nullptr;
  pa_stream* stream = nullptr;
  pa_time_event* allowance = nullptr;
  std::size_t written = 0;  // bytes
  // Set once the last byte is written, so later write requests neither write nor start a second
  // drain.
  bool draining = false;
  // Makes every ending path after the first a no-op.
  bool finished = false;

  std::size_t totalBytes() const { return data->samples.size() * sizeof(float); }

  void finish() {
    if (finished) return;
    finished = true;
    if (allowance != nullptr) api->time_free(allowance);
    if (stream != nullptr) {
      // Callbacks are cleared before disconnecting, so the server calls nothing with a pointer to
      // a record that may be freed when this call returns.
      pa_stream_set_state_callback(stream, nullptr, nullptr);
      pa_stream_set_write_callback(stream, nullptr, nullptr);
      pa_stream_disconnect(stream);
      pa_stream_unref(stream);
      stream = nullptr;
    }
    // Moving self into a local keeps the record alive until ended returns. The record is freed on
    // return if nothing else holds it.
    const std::shared_ptr<Playback> keep = std::move(self);
    if (ended) ended();
  }
};

void onState(pa_stream* stream, void* userdata) {
  const pa_stream_state_t state = pa_stream_get_state(stream);
  if (state == PA_STREAM_FAILED || state == PA_STREAM_TERMINATED) static_cast<Playback*>(userdata)->finish();
}

void onDrained(pa_stream*, int, void* userdata) { static_cast<Playback*>(userdata)->finish(); }

void onWritable(pa_stream* stream, std::size_t wanted, void* userdata) {
  auto* playback = static_cast<Playback*>(userdata);
  if (playback->draining) return;
  // written never exceeds totalBytes, so the subtraction cannot wrap. With 10000 bytes left and
  // 4096 wanted, 4096 bytes are written.
  const std::size_t now = std::min(wanted, playback->totalBytes() - playback->written);
  if (now > 0) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(playback->data->samples.data()) + playback->written;
    // A null free callback makes the server copy the bytes, so the samples only need to outlive
    // this call.
    if (pa_stream_write(stream, bytes, now, nullptr, 0, PA_SEEK_RELATIVE) < 0) return playback->finish();
    playback->written += now;
  }
  // Reached in the same call that writes the last piece. From then on, draining makes later
  // requests return at once.
  if (playback->written == playback->totalBytes()) {
    playback->draining = true;
    pa_operation* drain = pa_stream_drain(stream, onDrained, playback);
    if (drain == nullptr) return playback->finish();
    pa_operation_unref(drain);
  }
}

}  // namespace

std::shared_ptr<SoundOutput> SoundOutput::shared() {
  // Built on the first call and shared after that, with an empty log function.
  static const std::shared_ptr<SoundOutput> output = std::make_shared<SoundOutput>(audio::LogFunction{});
  return output;
}

SoundOutput::SoundOutput(audio::LogFunction log) : connection_("Calmora pro sounds", std::move(log)) {}

bool SoundOutput::play(std::shared_ptr<const SoundData> data, std::function<void()> ended) {
  if (!data || data->samples.empty()) return false;
  audio::PulseConnection::Lock lock(connection_);
  // Waits at most kStartBudget for a ready context and gets null if the server is not ready by
  // then.
  pa_context* context = connection_.readyContext(audio::Clock::now() + kStartBudget);
  if (context == nullptr) return false;

  const pa_sample_spec format{PA_SAMPLE_FLOAT32NE, data->rate, static_cast<std::uint8_t>(data->channels)};
  pa_channel_map map;
  // Default channel positions for the count. This fails for counts the library cannot map.
  if (pa_channel_map_init_extend(&map, format.channels, PA_CHANNEL_MAP_DEFAULT) == nullptr) return false;
  pa_stream* stream = pa_stream_new(context, "Calmora pro sound", &format, &map);
  if (stream == nullptr) return false;

  auto playback = std::make_shared<Playback>();
  playback->data = std::move(data);
  playback->api = pa_threaded_mainloop_get_api(connection_.mainloop());
  playback->stream = stream;
  // The self-reference keeps the record alive after the local shared_ptr goes out of scope, until
  // finish() drops it.
  playback->self = playback;
  // The raw pointer serves as userdata. It stays valid while self holds the record.
  pa_stream_set_state_callback(stream, onState, playback.get());
  pa_stream_set_write_callback(stream, onWritable, playback.get());
  if (pa_stream_connect_playback(stream, nullptr, nullptr, PA_STREAM_NOFLAGS, nullptr, nullptr) < 0) {
    playback->finish();  // `ended` is not set yet: nothing runs
    return false;
  }
  // A 0.15 s beep gets 150000 µs plus 5 s, so it is taken as ended at most 5.15 s after starting,
  // even if the drain never completes.
  const auto allowed = std::chrono::microseconds(static_cast<long long>(playback->data->seconds() * 1e6)) +
                       std::chrono::duration_cast<std::chrono::microseconds>(kDrainAllowance);
  timeval when{};
  pa_timeval_add(pa_gettimeofday(&when), static_cast<pa_usec_t>(allowed.count()));
  playback->allowance = playback->api->time_new(
      playback->api, &when,
      [](pa_mainloop_api*, pa_time_event*, const timeval*, void* userdata) {
        static_cast<Playback*>(userdata)->finish();  // frees this event too, which the loop allows
      },
      playback.get());
  // ended is set only after every step that can fail, so a false return never runs it.
  playback->ended = std::move(ended);
  return true;
}

}  // namespace desktop::sound
