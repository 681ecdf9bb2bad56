// Decoded sound: interleaved 32-bit float samples, as the sound server plays them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace desktop::sound {

struct SoundData {
  std::uint32_t rate = 0;
  std::uint32_t channels = 0;
  std::vector<float> samples;  // interleaved

  double seconds() const {
    return rate == 0 || channels == 0 ? 0.0 : static_cast<double>(samples.size()) / channels / rate;
  }
};

// AIFF, WAV, MP3 … whatever libsndfile reads. Nothing when the file is
// missing, unreadable, empty or of a form the sound server cannot play.
std::optional<SoundData> decodeSoundFile(const std::string& path);

// The system beep: a short soft tone of our own (no file behind it).
SoundData beepTone();

}  // namespace desktop::sound
