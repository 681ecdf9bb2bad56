// Measures the mute tick against the desktop's real sound server:
//
//   calmora-mute-bench tick [TICKS]      the cost of one tick (its five property
//                                        calls), back to back; median and p99
//   calmora-mute-bench remute [TRIALS]   the tick running every 0.5 s while the
//                                        speaker sink is unmuted by hand (pactl)
//                                        at random moments: the time until the
//                                        tick has muted it again
//
// Run inside a desktop session (bench/mute-tick.sh does).
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "desktop/audio/pulse_audio_hardware.h"

namespace {

using namespace platform;
using Clock = std::chrono::steady_clock;

// Selector asking the system object for the sink that stands for the system output. systemOutput
// reads it once per connection, and every later tick reuses the resulting ID.
constexpr AudioObjectPropertyAddress kSystemOutput{kAudioHardwarePropertyDefaultSystemOutputDevice,
                                                   kAudioObjectPropertyScopeGlobal, kAudioObjectPropertyElementMain};
// Data source on element 0 of the output scope. tick compares it with the internal-speaker code
// and stops on any other output.
constexpr AudioObjectPropertyAddress kDataSource{kAudioDevicePropertyDataSource, kAudioDevicePropertyScopeOutput, 0};
// Wildcard element: the reply is two element numbers, left then right, which tick then silences
// one by one.
constexpr AudioObjectPropertyAddress kStereo{kAudioDevicePropertyPreferredChannelsForStereo,
                                             kAudioDevicePropertyScopeOutput, kAudioObjectPropertyElementWildcard};
// Mute on element 0 of the output scope. tick writes it and readMute reads it back.
constexpr AudioObjectPropertyAddress kMute{kAudioDevicePropertyMute, kAudioDevicePropertyScopeOutput, 0};

// A failed read ends the whole program with status 1, since neither mode can measure without a
// device.
AudioObjectID systemOutput(AudioHardware& audio) {
  AudioObjectID device = 0;
  std::uint32_t size = sizeof device;
  if (audio.getPropertyData(kAudioObjectSystemObject, kSystemOutput, size, &device) != 0) {
    std::fprintf(stderr, "no system output device: is the sound server running?\n");
    std::exit(1);
  }
  return device;
}

// The mute control's tick: two reads, three writes.
void tick(AudioHardware& audio, AudioObjectID device) {
  std::uint32_t source = 0;
  std::uint32_t size = sizeof source;
  // A failed read or a non-speaker output returns after this one call, so such a tick costs one
  // read instead of five calls.
  if (audio.getPropertyData(device, kDataSource, size, &source) != 0 || source != kIOAudioOutputPortSubTypeInternalSpeaker)
    return;
  // The two channels are silenced only when this read succeeds. A mono sink names the same element
  // twice, so that element is written twice.
  std::uint32_t channels[2] = {0, 0};
  size = sizeof channels;
  if (audio.getPropertyData(device, kStereo, size, channels) == 0) {
    const float silent = 0.0F;
    for (std::uint32_t channel : channels)
      audio.setPropertyData(device, {kAudioDevicePropertyVolumeScalar, kAudioDevicePropertyScopeOutput, channel},
                            sizeof silent, &silent);
  }
  // The mute is written even when the stereo read failed.
  const std::uint32_t mute = 1;
  audio.setPropertyData(device, kMute, sizeof mute, &mute);
}

// Takes the vector by value because it sorts its own copy. The index rounds to nearest over n-1
// gaps: for p=0.99 and n=2000, 0.99*1999+0.5=1979.51 gives element 1979.
double percentile(std::vector<double> values, double p) {
  std::sort(values.begin(), values.end());
  const auto index = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
  return values[std::min(index, values.size() - 1)];
}

void report(const char* what, const char* unit, const std::vector<double>& values) {
  std::printf("%s: n=%zu min=%.3f median=%.3f p90=%.3f p99=%.3f max=%.3f %s\n", what, values.size(),
              *std::min_element(values.begin(), values.end()), percentile(values, 0.5), percentile(values, 0.9),
              percentile(values, 0.99), *std::max_element(values.begin(), values.end()), unit);
}

// Each tick is timed alone in milliseconds on the steady clock. ticks is positive here because
// main replaces any count that is not positive with 2000.
int tickCost(int ticks) {
  auto audio = desktop::audio::makeAudioHardware();
  const AudioObjectID device = systemOutput(*audio);
  for (int i = 0; i < 20; ++i) tick(*audio, device);  // connected and warm
  std::vector<double> costs;
  for (int i = 0; i < ticks; ++i) {
    const auto start = Clock::now();
    tick(*audio, device);
    costs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  report("mute tick cost", "ms", costs);
  return 0;
}

// Gives 0 or 1 from the server, or 2 when the read fails, so a failed read never counts as muted
// in the wait loops.
std::uint32_t readMute(AudioHardware& audio, AudioObjectID device) {
  std::uint32_t mute = 0;
  std::uint32_t size = sizeof mute;
  return audio.getPropertyData(device, kMute, size, &mute) == 0 ? mute : 2;
}

// The ticker thread makes its own connection and this thread reads through a second one, so the
// two never share a connection object.
int remuteLatency(int trials) {
  std::atomic<bool> running{true};
  // The tick on its 0.5 s grid, on a connection of its own, as the program's timer runs it.
  std::thread ticker([&] {
    auto audio = desktop::audio::makeAudioHardware();
    const AudioObjectID device = systemOutput(*audio);
    auto next = Clock::now();
    while (running) {
      tick(*audio, device);
      // The target advances by 500 ms from the previous target rather than from the tick's end, so
      // the tick's own cost does not shift the grid.
      next += std::chrono::milliseconds(500);
      std::this_thread::sleep_until(next);
    }
  });
  auto observer = desktop::audio::makeAudioHardware();
  const AudioObjectID device = systemOutput(*observer);
  // A fixed seed gives every run the same sequence of offsets.
  std::mt19937 random(20261212);
  std::uniform_int_distribution<int> offset(0, 499);
  std::vector<double> latencies;
  int unmuteFailures = 0;
  for (int trial = 0; trial < trials; ++trial) {
    while (readMute(*observer, device) != 1) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Every trial first waits until the sink reads muted. The random offset of 0 to 499 ms then
    // puts the unmute anywhere within one tick period.
    std::this_thread::sleep_for(std::chrono::milliseconds(offset(random)));
    // A nonzero shell status counts a failure and skips the trial without a latency sample, so the
    // samples can number fewer than the trials.
    if (std::system("pactl set-sink-mute speaker 0") != 0) {
      ++unmuteFailures;
      continue;
    }
    // The loop below polls every 0.5 ms until the observer reads mute 1, so the resolution is
    // about half a millisecond plus one read.
    const auto unmuted = Clock::now();
    while (readMute(*observer, device) != 1) std::this_thread::sleep_for(std::chrono::microseconds(500));
    latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - unmuted).count());
  }
  running = false;
  ticker.join();
  report("re-mute latency", "ms", latencies);
  // A latency above one 500 ms period means at least one tick passed without muting again.
  const auto over = std::count_if(latencies.begin(), latencies.end(), [](double ms) { return ms > 500.0; });
  std::printf("re-mute latency over 500 ms: %ld of %zu; failed unmutes: %d\n", static_cast<long>(over), latencies.size(),
              unmuteFailures);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // With no arguments the mode is empty and the count 0. atoi gives 0 for text that is not a
  // number, and any count that is not positive falls back to the mode's default.
  const std::string mode = argc > 1 ? argv[1] : "";
  const int count = argc > 2 ? std::atoi(argv[2]) : 0;
  if (mode == "tick") return tickCost(count > 0 ? count : 2000);
  if (mode == "remute") return remuteLatency(count > 0 ? count : 200);
  std::fprintf(stderr, "usage: %s tick [TICKS] | remute [TRIALS]\n", argv[0]);
  return 2;
}
