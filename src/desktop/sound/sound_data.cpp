/*
 * Turns a sound file into interleaved float samples through libsndfile, or builds a fixed mono
 * tone in code. Either way the result is a SoundData whose rate and channel count form a valid
 * PulseAudio 32-bit native-endian float spec, ready to stream as it is.
 */
#include "desktop/sound/sound_data.h"

#include <pulse/sample.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace desktop::sound {

std::optional<SoundData> decodeSoundFile(const std::string& path) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (file == nullptr) return std::nullopt;
  SoundData data;
  data.rate = static_cast<std::uint32_t>(info.samplerate);
  data.channels = static_cast<std::uint32_t>(info.channels);
  // A channel count outside 1..PA_CHANNELS_MAX skips reading, so the samples stay empty and the
  // check after closing rejects the file.
  if (info.channels > 0 && info.channels <= static_cast<int>(PA_CHANNELS_MAX)) {
    // Read until the end rather than trusting the header's frame count.
    std::vector<float> chunk(4096 * static_cast<std::size_t>(info.channels));
    sf_count_t frames = 0;
    while ((frames = sf_readf_float(file, chunk.data(), 4096)) > 0)
      data.samples.insert(data.samples.end(), chunk.begin(), chunk.begin() + frames * info.channels);
  }
  sf_close(file);
  const pa_sample_spec format{PA_SAMPLE_FLOAT32NE, data.rate, static_cast<std::uint8_t>(data.channels)};
  // The spec check also rejects rates the server cannot take, such as zero.
  if (data.samples.empty() || data.channels > PA_CHANNELS_MAX || !pa_sample_spec_valid(&format)) return std::nullopt;
  return data;
}

SoundData beepTone() {
  constexpr std::uint32_t rate = 44100;
  constexpr double seconds = 0.15, frequency = 880.0, level = 0.3, fade = 0.008;
  SoundData tone;
  tone.rate = rate;
  tone.channels = 1;
  // 0.15 s at 44100 Hz gives 6615 samples.
  const auto count = static_cast<std::size_t>(seconds * rate);
  tone.samples.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / rate;
    // Short fades at both ends, so the tone starts and stops without a click.
    const double envelope = std::min({1.0, t / fade, (seconds - t) / fade});
    tone.samples[i] = static_cast<float>(level * envelope * std::sin(2.0 * std::numbers::pi * frequency * t));
  }
  return tone;
}

}  // namespace desktop::sound
