// The machine's system output device: its data source, two channel volumes
// and mute, reached through the audio-object property interface.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/audio.h"

namespace sim {

enum class DataSource { internalSpeaker, headphones, unreadable };

struct AudioDeviceState {
  bool present = true;
  DataSource source = DataSource::internalSpeaker;
  std::array<float, 2> volume{0.5F, 0.5F};  // channel elements 1 and 2
  std::uint32_t mute = 0;
};

// The property interface over the machine's device; every write is reported
// to `traceWrite` ("set volm outp 1 0.000").
class SimAudioHardware : public platform::AudioHardware {
 public:
  static constexpr platform::AudioObjectID kDeviceID = 73;

  SimAudioHardware(AudioDeviceState& device, std::function<void(const std::string&)> traceWrite)
      : device_(device), traceWrite_(std::move(traceWrite)) {}

  platform::OSStatus getPropertyData(platform::AudioObjectID object, const platform::AudioObjectPropertyAddress& address,
                                     std::uint32_t& ioDataSize, void* outData) override;
  platform::OSStatus setPropertyData(platform::AudioObjectID object, const platform::AudioObjectPropertyAddress& address,
                                     std::uint32_t dataSize, const void* data) override;

 private:
  AudioDeviceState& device_;
  std::function<void(const std::string&)> traceWrite_;
};

}  // namespace sim
