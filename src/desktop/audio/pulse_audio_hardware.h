// The audio-object property interface on the desktop's sound server.
//
// Objects: the system object (1) and one device per sink, its ID keyed by the
// sink's name. The system output device is the sink carrying the internal
// speaker; the default output device is the server's default sink. Each call
// is answered within a second (the budget covers connecting again); a server
// that is gone or silent gives a non-zero status, never a hang.
#pragma once

#include <memory>

#include "desktop/audio/pulse_connection.h"
#include "desktop/audio/sink_ids.h"
#include "platform/audio.h"

namespace desktop::audio {

constexpr platform::OSStatus kAudioHardwareBadPropertySizeError = 0x2173697A;  // '!siz'

class PulseAudioHardware : public platform::AudioHardware {
 public:
  // How long one property call may take at most, connecting included.
  static constexpr std::chrono::milliseconds kCallBudget{900};

  explicit PulseAudioHardware(LogFunction log = {});

  platform::OSStatus getPropertyData(platform::AudioObjectID object, const platform::AudioObjectPropertyAddress& address,
                                     std::uint32_t& ioDataSize, void* outData) override;
  platform::OSStatus setPropertyData(platform::AudioObjectID object, const platform::AudioObjectPropertyAddress& address,
                                     std::uint32_t dataSize, const void* data) override;

 private:
  platform::OSStatus getSystemProperty(const platform::AudioObjectPropertyAddress& address, std::uint32_t& ioDataSize,
                                       void* outData);
  platform::OSStatus getDeviceProperty(const std::string& sink, const platform::AudioObjectPropertyAddress& address,
                                       std::uint32_t& ioDataSize, void* outData);
  platform::OSStatus setVolume(const std::string& sink, platform::AudioObjectPropertyElement element, float scalar);
  platform::OSStatus setMute(const std::string& sink, bool mute);

  PulseConnection connection_;
  SinkIds ids_;  // guarded by the connection's lock
};

std::unique_ptr<platform::AudioHardware> makeAudioHardware(LogFunction log = {});

}  // namespace desktop::audio
