/*
 * Simulates the single system output device behind the audio-object property calls, reading and
 * writing a shared AudioDeviceState. The system object answers only the default-output queries,
 * with the device ID. The device answers data source, stereo channels, per-channel volume and
 * mute, on the output scope only. Writes accept only volume and mute of the right size and
 * normalise the value into the state. Every write sends one trace line, with the status appended
 * when it fails.
 */
#include "sim/audio_device.h"

#include <cstring>

#include "sim/trace.h"

namespace sim {
namespace {

constexpr platform::OSStatus kBadPropertySize = 0x2173697A;  // '!siz'

template <class T>
platform::OSStatus copyOut(const T& value, std::uint32_t& ioDataSize, void* outData) {
  // Refuses a null buffer or one smaller than the value. On success ioDataSize is cut to the bytes
  // written, so a caller that passes a larger buffer learns the real size.
  if (outData == nullptr || ioDataSize < sizeof(T)) return kBadPropertySize;
  std::memcpy(outData, &value, sizeof(T));
  ioDataSize = sizeof(T);
  return platform::kAudioHardwareNoError;
}

// Only elements 1 and 2 are channels; any other element, the main one included, is refused by the
// volume calls.
bool isChannel(platform::AudioObjectPropertyElement element) { return element == 1 || element == 2; }

}  // namespace

platform::OSStatus SimAudioHardware::getPropertyData(platform::AudioObjectID object,
                                                     const platform::AudioObjectPropertyAddress& address,
                                                     std::uint32_t& ioDataSize, void* outData) {
  using namespace platform;
  // Either default-output selector names the same device. While the device is absent this is an
  // unspecified error, not an unknown property.
  if (object == kAudioObjectSystemObject) {
    if (address.mSelector != kAudioHardwarePropertyDefaultSystemOutputDevice &&
        address.mSelector != kAudioHardwarePropertyDefaultOutputDevice)
      return kAudioHardwareUnknownPropertyError;
    if (!device_.present) return kAudioHardwareUnspecifiedError;
    return copyOut(kDeviceID, ioDataSize, outData);
  }
  // Any other object, or the device while absent, is a bad object. Past this point only the output
  // scope is served.
  if (object != kDeviceID || !device_.present) return kAudioHardwareBadObjectError;
  if (address.mScope != kAudioDevicePropertyScopeOutput) return kAudioHardwareUnknownPropertyError;
  switch (address.mSelector) {
    case kAudioDevicePropertyDataSource:
      // An unreadable source fails the read. Any other source maps to a port subtype: headphones
      // for everything but the internal speaker.
      if (device_.source == DataSource::unreadable) return kAudioHardwareUnspecifiedError;
      return copyOut(device_.source == DataSource::internalSpeaker ? kIOAudioOutputPortSubTypeInternalSpeaker
                                                                   : kIOAudioOutputPortSubTypeHeadphones,
                     ioDataSize, outData);
    // Always the pair 1 and 2. The size check is written out here because the value is an array
    // rather than a single T.
    case kAudioDevicePropertyPreferredChannelsForStereo: {
      const std::uint32_t channels[2] = {1, 2};
      if (outData == nullptr || ioDataSize < sizeof channels) return kBadPropertySize;
      std::memcpy(outData, channels, sizeof channels);
      ioDataSize = sizeof channels;
      return kAudioHardwareNoError;
    }
    case kAudioDevicePropertyVolumeScalar:
      if (!isChannel(address.mElement)) return kAudioHardwareUnknownPropertyError;
      // Channel elements index from one: element 1 reads volume[0] and element 2 reads volume[1].
      return copyOut(device_.volume[address.mElement - 1], ioDataSize, outData);
    case kAudioDevicePropertyMute:
      return copyOut(device_.mute, ioDataSize, outData);
    default:
      return kAudioHardwareUnknownPropertyError;
  }
}

platform::OSStatus SimAudioHardware::setPropertyData(platform::AudioObjectID object,
                                                     const platform::AudioObjectPropertyAddress& address,
                                                     std::uint32_t dataSize, const void* data) {
  using namespace platform;
  std::string value;
  platform::OSStatus status = kAudioHardwareNoError;
  // The value text is taken from the raw bytes before the object and scope are checked, so a
  // refused write still traces what was asked.
  if (address.mSelector == kAudioDevicePropertyVolumeScalar && dataSize == sizeof(float) && data != nullptr) {
    float volume = 0;
    std::memcpy(&volume, data, sizeof volume);
    value = decimal3(volume);
    if (object != kDeviceID || !device_.present) {
      status = kAudioHardwareBadObjectError;
    } else if (address.mScope != kAudioDevicePropertyScopeOutput || !isChannel(address.mElement)) {
      status = kAudioHardwareUnknownPropertyError;
    } else {
      // Clamps into 0..1. For example, 1.3 stores 1.0 and -0.2 stores 0.0, while the trace still
      // shows the value as written.
      device_.volume[address.mElement - 1] = volume < 0 ? 0.0F : (volume > 1 ? 1.0F : volume);
    }
  } else if (address.mSelector == kAudioDevicePropertyMute && dataSize == sizeof(std::uint32_t) && data != nullptr) {
    std::uint32_t mute = 0;
    std::memcpy(&mute, data, sizeof mute);
    value = std::to_string(mute);
    if (object != kDeviceID || !device_.present) {
      status = kAudioHardwareBadObjectError;
    } else if (address.mScope != kAudioDevicePropertyScopeOutput || address.mElement != kAudioObjectPropertyElementMain) {
      status = kAudioHardwareUnknownPropertyError;
    } else {
      // Any nonzero input stores 1, so the state holds only 0 or 1. Writing 5 stores 1 but traces
      // 5.
      device_.mute = mute != 0 ? 1U : 0U;
    }
  } else {
    value = "?";
    // A wrong size, a null buffer or another selector all end here with the value shown as ?. A
    // null buffer gives the size error; anything else gives the unknown-property status.
    status = data == nullptr ? kBadPropertySize : kAudioHardwareUnknownPropertyError;
  }
  // Selector and scope print as four-character codes, and the element as a number.
  std::string event = "set " + fourCC(address.mSelector) + " " + fourCC(address.mScope) + " " +
                      std::to_string(address.mElement) + " " + value;
  if (status != kAudioHardwareNoError) event += " status=" + std::to_string(status);
  traceWrite_(event);
  return status;
}

}  // namespace sim
