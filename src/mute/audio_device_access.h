// The property calls the mute control makes on the system output device.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "platform/audio.h"

namespace calmora::mute {

// The system output device of the system object ('sOut'), read straight into `deviceID`.
bool readSystemOutputDevice(platform::AudioHardware& audio, platform::AudioObjectID& deviceID);
// The device's data source ('ssrc'); nullopt when the read fails.
std::optional<std::uint32_t> readDataSource(platform::AudioHardware& audio, platform::AudioObjectID device);
// The preferred stereo channels ('dch2'), left then right; nullopt when the read fails.
std::optional<std::array<std::uint32_t, 2>> readStereoChannels(platform::AudioHardware& audio,
                                                                platform::AudioObjectID device);
std::optional<float> readVolume(platform::AudioHardware& audio, platform::AudioObjectID device, std::uint32_t channel);
void writeVolume(platform::AudioHardware& audio, platform::AudioObjectID device, std::uint32_t channel, float volume);
void writeMute(platform::AudioHardware& audio, platform::AudioObjectID device, std::uint32_t mute);

}  // namespace calmora::mute
