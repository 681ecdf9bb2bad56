/*
 * Thin wrappers for the property calls on the system output device. Each one builds a property
 * address from a selector, a scope and an element, and hands a buffer of a stated size to
 * getPropertyData or setPropertyData. Reads turn a status other than kAudioHardwareNoError into
 * false or nullopt. The three writes return nothing to their callers.
 */
#include "mute/audio_device_access.h"

namespace calmora::mute {

using namespace platform;

// Reads from the system object. On false, callers must not use deviceID.
bool readSystemOutputDevice(AudioHardware& audio, AudioObjectID& deviceID) {
  const AudioObjectPropertyAddress address{kAudioHardwarePropertyDefaultSystemOutputDevice,
                                           kAudioObjectPropertyScopeGlobal, kAudioObjectPropertyElementMain};
  // The size goes in as the buffer's capacity in bytes, here exactly one AudioObjectID.
  std::uint32_t size = sizeof(AudioObjectID);
  return audio.getPropertyData(kAudioObjectSystemObject, address, size, &deviceID) == kAudioHardwareNoError;
}

std::optional<std::uint32_t> readDataSource(AudioHardware& audio, AudioObjectID device) {
  const AudioObjectPropertyAddress address{kAudioDevicePropertyDataSource, kAudioDevicePropertyScopeOutput,
                                           kAudioObjectPropertyElementMain};
  std::uint32_t source = 0;
  std::uint32_t size = sizeof source;
  // A failed read gives nullopt, not the initial 0, so a zero is never taken for a real source.
  if (audio.getPropertyData(device, address, size, &source) != kAudioHardwareNoError) return std::nullopt;
  return source;
}

std::optional<std::array<std::uint32_t, 2>> readStereoChannels(AudioHardware& audio, AudioObjectID device) {
  const AudioObjectPropertyAddress address{kAudioDevicePropertyPreferredChannelsForStereo,
                                           kAudioDevicePropertyScopeOutput, kAudioObjectPropertyElementWildcard};
  std::array<std::uint32_t, 2> channels{};
  // The size is 8 bytes, room for exactly two 32-bit channel numbers.
  std::uint32_t size = sizeof channels;
  if (audio.getPropertyData(device, address, size, channels.data()) != kAudioHardwareNoError) return std::nullopt;
  return channels;
}

std::optional<float> readVolume(AudioHardware& audio, AudioObjectID device, std::uint32_t channel) {
  // The channel number serves as the element, so each stereo channel's volume is read on its own.
  const AudioObjectPropertyAddress address{kAudioDevicePropertyVolumeScalar, kAudioDevicePropertyScopeOutput, channel};
  float volume = 0;
  std::uint32_t size = sizeof volume;
  if (audio.getPropertyData(device, address, size, &volume) != kAudioHardwareNoError) return std::nullopt;
  return volume;
}

void writeVolume(AudioHardware& audio, AudioObjectID device, std::uint32_t channel, float volume) {
  const AudioObjectPropertyAddress address{kAudioDevicePropertyVolumeScalar, kAudioDevicePropertyScopeOutput, channel};
  audio.setPropertyData(device, address, sizeof volume, &volume);
}

// Here 1 mutes and 0 unmutes, on the main element of the output scope.
void writeMute(AudioHardware& audio, AudioObjectID device, std::uint32_t mute) {
  const AudioObjectPropertyAddress address{kAudioDevicePropertyMute, kAudioDevicePropertyScopeOutput,
                                           kAudioObjectPropertyElementMain};
  audio.setPropertyData(device, address, sizeof mute, &mute);
}

}  // namespace calmora::mute
