// The audio hardware under test: the simulated machine's device, or the
// desktop's sound server inside a private session whose two null sinks stand
// in for the internal speaker ("speaker") and headphones ("phones").
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "desktop/audio/pulse_audio_hardware.h"
#include "platform/audio.h"
#include "session_tools.h"
#include "sim/audio_device.h"

namespace desktop::testing {

using namespace platform;

inline constexpr AudioObjectPropertyAddress kSystemOutput{kAudioHardwarePropertyDefaultSystemOutputDevice,
                                                          kAudioObjectPropertyScopeGlobal, kAudioObjectPropertyElementMain};
inline constexpr AudioObjectPropertyAddress kDefaultOutput{kAudioHardwarePropertyDefaultOutputDevice,
                                                           kAudioObjectPropertyScopeGlobal, kAudioObjectPropertyElementMain};
inline constexpr AudioObjectPropertyAddress kDataSource{kAudioDevicePropertyDataSource, kAudioDevicePropertyScopeOutput,
                                                        kAudioObjectPropertyElementMain};
inline constexpr AudioObjectPropertyAddress kStereo{kAudioDevicePropertyPreferredChannelsForStereo,
                                                    kAudioDevicePropertyScopeOutput, kAudioObjectPropertyElementWildcard};
inline constexpr AudioObjectPropertyAddress kMute{kAudioDevicePropertyMute, kAudioDevicePropertyScopeOutput,
                                                  kAudioObjectPropertyElementMain};
inline AudioObjectPropertyAddress volumeOf(AudioObjectPropertyElement channel) {
  return {kAudioDevicePropertyVolumeScalar, kAudioDevicePropertyScopeOutput, channel};
}

// Typed access over the property interface, as the mute control makes it.
struct Device {
  AudioHardware& hardware;

  template <class T>
  OSStatus get(AudioObjectID object, const AudioObjectPropertyAddress& address, T& value) {
    std::uint32_t size = sizeof(T);
    return hardware.getPropertyData(object, address, size, &value);
  }
  template <class T>
  OSStatus set(AudioObjectID object, const AudioObjectPropertyAddress& address, const T& value) {
    return hardware.setPropertyData(object, address, sizeof(T), &value);
  }
  AudioObjectID systemOutput() {
    AudioObjectID id = kAudioObjectUnknown;
    EXPECT_EQ(get(kAudioObjectSystemObject, kSystemOutput, id), kAudioHardwareNoError);
    return id;
  }
  AudioObjectID defaultOutput() {
    AudioObjectID id = kAudioObjectUnknown;
    EXPECT_EQ(get(kAudioObjectSystemObject, kDefaultOutput, id), kAudioHardwareNoError);
    return id;
  }
  std::uint32_t dataSource(AudioObjectID device) {
    std::uint32_t source = 0;
    EXPECT_EQ(get(device, kDataSource, source), kAudioHardwareNoError);
    return source;
  }
  float volume(AudioObjectID device, AudioObjectPropertyElement channel) {
    float value = -1;
    EXPECT_EQ(get(device, volumeOf(channel), value), kAudioHardwareNoError);
    return value;
  }
  std::uint32_t mute(AudioObjectID device) {
    std::uint32_t value = 99;
    EXPECT_EQ(get(device, kMute, value), kAudioHardwareNoError);
    return value;
  }
};

// Fails (never skips) outside a desktop session: a desktop suite that quietly
// tested nothing would read as a pass.
inline void requireSoundSession() {
  ASSERT_TRUE(environment("CALMORA_SOUND_SCRIPT").has_value())
      << "run this suite inside scripts/desktop-session.sh (it starts the sound server)";
}

// Makes SINK the default sink and waits until the server says so: PipeWire
// applies the choice a moment after pactl returns.
inline void switchDefaultSink(const std::string& sink) {
  ASSERT_EQ(runCommand("pactl set-default-sink " + sink).status, 0);
  ASSERT_TRUE(eventually([&] { return runCommand("pactl get-default-sink").output == sink + "\n"; }))
      << "the default sink did not become " << sink;
}

// The session's sinks as the session script made them: the speaker is the
// default, both at 50 %, neither muted.
inline void resetSessionSinks() {
  switchDefaultSink("speaker");
  ASSERT_EQ(runCommand("pactl set-sink-volume speaker 50% 50% && "
                       "pactl set-sink-mute speaker 0 && pactl set-sink-volume phones 50% 50% && "
                       "pactl set-sink-mute phones 0")
                .status,
            0);
}

}  // namespace desktop::testing
