// The audio-object property interface, with the platform's four-character codes.
#pragma once

#include <cstdint>

namespace platform {

using OSStatus = std::int32_t;
using AudioObjectID = std::uint32_t;
using AudioObjectPropertySelector = std::uint32_t;
using AudioObjectPropertyScope = std::uint32_t;
using AudioObjectPropertyElement = std::uint32_t;

constexpr std::uint32_t fourCharCode(const char (&code)[5]) {
  return (static_cast<std::uint32_t>(static_cast<unsigned char>(code[0])) << 24) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(code[1])) << 16) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(code[2])) << 8) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(code[3]));
}

struct AudioObjectPropertyAddress {
  AudioObjectPropertySelector mSelector;
  AudioObjectPropertyScope mScope;
  AudioObjectPropertyElement mElement;
};

constexpr OSStatus kAudioHardwareNoError = 0;
constexpr OSStatus kAudioHardwareUnknownPropertyError = static_cast<OSStatus>(fourCharCode("who?"));
constexpr OSStatus kAudioHardwareBadObjectError = 0x21626F62;  // '!bob'
constexpr OSStatus kAudioHardwareUnspecifiedError = static_cast<OSStatus>(fourCharCode("what"));

constexpr AudioObjectID kAudioObjectSystemObject = 1;
constexpr AudioObjectID kAudioObjectUnknown = 0;

constexpr AudioObjectPropertySelector kAudioHardwarePropertyDefaultSystemOutputDevice = fourCharCode("sOut");
constexpr AudioObjectPropertySelector kAudioHardwarePropertyDefaultOutputDevice = fourCharCode("dOut");
constexpr AudioObjectPropertySelector kAudioDevicePropertyDataSource = fourCharCode("ssrc");
constexpr AudioObjectPropertySelector kAudioDevicePropertyPreferredChannelsForStereo = fourCharCode("dch2");
constexpr AudioObjectPropertySelector kAudioDevicePropertyVolumeScalar = fourCharCode("volm");
constexpr AudioObjectPropertySelector kAudioDevicePropertyMute = fourCharCode("mute");

constexpr AudioObjectPropertyScope kAudioObjectPropertyScopeGlobal = fourCharCode("glob");
constexpr AudioObjectPropertyScope kAudioDevicePropertyScopeOutput = fourCharCode("outp");

constexpr AudioObjectPropertyElement kAudioObjectPropertyElementMain = 0;
constexpr AudioObjectPropertyElement kAudioObjectPropertyElementWildcard = 0xFFFFFFFFU;

// Data-source values.
constexpr std::uint32_t kIOAudioOutputPortSubTypeInternalSpeaker = fourCharCode("ispk");
constexpr std::uint32_t kIOAudioOutputPortSubTypeHeadphones = fourCharCode("hdpn");

// Object IDs a backend hands out are never kAudioObjectUnknown (0) or
// kAudioObjectSystemObject (1), stay the same for one device while it exists,
// and are never given to another device later. Calls come from the main thread.
class AudioHardware {
 public:
  virtual ~AudioHardware() = default;
  // AudioObjectGetPropertyData with no qualifier: ioDataSize holds the size of
  // outData on entry and the size written on return.
  virtual OSStatus getPropertyData(AudioObjectID object, const AudioObjectPropertyAddress& address,
                                   std::uint32_t& ioDataSize, void* outData) = 0;
  // AudioObjectSetPropertyData with no qualifier.
  virtual OSStatus setPropertyData(AudioObjectID object, const AudioObjectPropertyAddress& address,
                                   std::uint32_t dataSize, const void* data) = 0;
};

}  // namespace platform
