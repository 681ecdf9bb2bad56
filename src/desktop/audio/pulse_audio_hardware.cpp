/*
 * Implements the platform's audio-object property interface over one sound-server connection, with
 * the system object and sinks as its only objects. getPropertyData and setPropertyData hold the
 * connection lock until they return. They send system-object reads to getSystemProperty and, once
 * ids_ maps an object ID to a sink name, device calls to getDeviceProperty, setVolume or setMute.
 * These send requests against a deadline of kCallBudget from the call's start and map each reply
 * to a status through statusOf.
 */
#include "desktop/audio/pulse_audio_hardware.h"

#include <algorithm>
#include <cstring>

#include "desktop/audio/channel_volume.h"
#include "desktop/audio/data_source.h"
#include "desktop/audio/pulse_requests.h"

namespace desktop::audio {
namespace {

using namespace platform;

// Copies all of T or nothing. A null buffer or one smaller than T fails without writing, and on
// success ioDataSize becomes the number of bytes written.
template <class T>
OSStatus copyOut(const T& value, std::uint32_t& ioDataSize, void* outData) {
  if (outData == nullptr || ioDataSize < sizeof(T)) return kAudioHardwareBadPropertySizeError;
  std::memcpy(outData, &value, sizeof(T));
  ioDataSize = sizeof(T);
  return kAudioHardwareNoError;
}

// The stereo pair needs two element numbers. Every other device selector, the float volume scalar
// included, is checked against one 32-bit size.
std::uint32_t sizeOf(AudioObjectPropertySelector selector) {
  return selector == kAudioDevicePropertyPreferredChannelsForStereo ? 2 * sizeof(std::uint32_t) : sizeof(std::uint32_t);
}

// serverFailed, and any value outside the enum, fall through to the unspecified error.
OSStatus statusOf(Reply reply) {
  switch (reply) {
    case Reply::ok:
      return kAudioHardwareNoError;
    case Reply::noSuchSink:
      return kAudioHardwareBadObjectError;
    case Reply::serverFailed:
      break;
  }
  return kAudioHardwareUnspecifiedError;
}

}  // namespace

PulseAudioHardware::PulseAudioHardware(LogFunction log) : connection_("Calmora pro", std::move(log)) {}

OSStatus PulseAudioHardware::getPropertyData(AudioObjectID object, const AudioObjectPropertyAddress& address,
                                             std::uint32_t& ioDataSize, void* outData) {
  // The lock is held until return, so it covers every request this read makes.
  PulseConnection::Lock lock(connection_);
  if (object == kAudioObjectSystemObject) return getSystemProperty(address, ioDataSize, outData);
  // An ID that ids_ does not map to a sink name is a bad object, and the server is never asked.
  const auto sink = ids_.nameOf(object);
  if (!sink) return kAudioHardwareBadObjectError;
  return getDeviceProperty(*sink, address, ioDataSize, outData);
}

OSStatus PulseAudioHardware::getSystemProperty(const AudioObjectPropertyAddress& address, std::uint32_t& ioDataSize,
                                               void* outData) {
  if (address.mSelector != kAudioHardwarePropertyDefaultSystemOutputDevice &&
      address.mSelector != kAudioHardwarePropertyDefaultOutputDevice)
    return kAudioHardwareUnknownPropertyError;
  if (outData == nullptr || ioDataSize < sizeof(AudioObjectID)) return kAudioHardwareBadPropertySizeError;
  // One deadline bounds both requests, so the whole read takes at most one kCallBudget.
  const Deadline deadline = Clock::now() + kCallBudget;
  const auto defaultSink = requestDefaultSink(connection_, deadline);
  if (defaultSink.reply != Reply::ok) return kAudioHardwareUnspecifiedError;
  const auto sinks = requestAllSinks(connection_, deadline);
  if (sinks.reply != Reply::ok) return kAudioHardwareUnspecifiedError;
  // The system output goes through chooseSystemOutputSink. The plain default output takes the
  // default sink only if that sink is among the listed sinks.
  std::optional<std::string> chosen;
  if (address.mSelector == kAudioHardwarePropertyDefaultSystemOutputDevice) {
    chosen = chooseSystemOutputSink(sinks.value, defaultSink.value);
  } else if (defaultSink.value && std::any_of(sinks.value.begin(), sinks.value.end(),
                                              [&](const SinkFacts& s) { return s.name == *defaultSink.value; })) {
    chosen = defaultSink.value;
  }
  if (!chosen) return kAudioHardwareUnspecifiedError;  // no output device at all
  // ids_ gives the chosen sink name an object ID, which later device calls turn back into the name
  // through nameOf.
  return copyOut(ids_.idOf(*chosen), ioDataSize, outData);
}

OSStatus PulseAudioHardware::getDeviceProperty(const std::string& sink, const AudioObjectPropertyAddress& address,
                                               std::uint32_t& ioDataSize, void* outData) {
  if (address.mScope != kAudioDevicePropertyScopeOutput) return kAudioHardwareUnknownPropertyError;
  switch (address.mSelector) {
    case kAudioDevicePropertyDataSource:
    case kAudioDevicePropertyPreferredChannelsForStereo:
    case kAudioDevicePropertyVolumeScalar:
    case kAudioDevicePropertyMute:
      break;
    default:
      return kAudioHardwareUnknownPropertyError;
  }
  // Size is checked before any request, so a wrong buffer costs no round trip.
  if (outData == nullptr || ioDataSize < sizeOf(address.mSelector)) return kAudioHardwareBadPropertySizeError;
  const auto facts = requestSink(connection_, sink, Clock::now() + kCallBudget);
  if (facts.reply != Reply::ok) return statusOf(facts.reply);
  const SinkFacts& info = facts.value;
  switch (address.mSelector) {
    case kAudioDevicePropertyDataSource:
      return copyOut(dataSourceOf(info), ioDataSize, outData);
    case kAudioDevicePropertyPreferredChannelsForStereo: {
      const std::array<std::uint32_t, 2> channels = preferredStereoElements(info.channelPositions);
      return copyOut(channels, ioDataSize, outData);
    }
    case kAudioDevicePropertyVolumeScalar: {
      // Element 0 and elements past the channel count are refused. On a two-channel sink, elements
      // 1 and 2 become channels 0 and 1.
      const auto channel = channelOfElement(address.mElement, info.volumes.size());
      if (!channel) return kAudioHardwareUnknownPropertyError;
      return copyOut(scalarOfVolume(info.volumes[*channel]), ioDataSize, outData);
    }
    default:  // mute
      // Mute is served only on the main element.
      if (address.mElement != kAudioObjectPropertyElementMain) return kAudioHardwareUnknownPropertyError;
      return copyOut(static_cast<std::uint32_t>(info.mute ? 1 : 0), ioDataSize, outData);
  }
}

OSStatus PulseAudioHardware::setPropertyData(AudioObjectID object, const AudioObjectPropertyAddress& address,
                                             std::uint32_t dataSize, const void* data) {
  PulseConnection::Lock lock(connection_);
  // The system object has no writable property.
  if (object == kAudioObjectSystemObject) return kAudioHardwareUnknownPropertyError;
  const auto sink = ids_.nameOf(object);
  if (!sink) return kAudioHardwareBadObjectError;
  if (address.mScope != kAudioDevicePropertyScopeOutput) return kAudioHardwareUnknownPropertyError;
  if (address.mSelector != kAudioDevicePropertyVolumeScalar && address.mSelector != kAudioDevicePropertyMute)
    return kAudioHardwareUnknownPropertyError;
  // Both mute and volume take exactly four bytes. They are copied out with memcpy, so the buffer
  // needs no alignment.
  if (data == nullptr || dataSize != sizeof(std::uint32_t)) return kAudioHardwareBadPropertySizeError;
  if (address.mSelector == kAudioDevicePropertyMute) {
    if (address.mElement != kAudioObjectPropertyElementMain) return kAudioHardwareUnknownPropertyError;
    std::uint32_t mute = 0;
    std::memcpy(&mute, data, sizeof mute);
    return setMute(*sink, mute != 0);
  }
  float scalar = 0;
  std::memcpy(&scalar, data, sizeof scalar);
  return setVolume(*sink, address.mElement, scalar);
}

OSStatus PulseAudioHardware::setVolume(const std::string& sink, AudioObjectPropertyElement element, float scalar) {
  // A NaN scalar fails before any request, and any other value is clamped to 0..1.
  const auto volume = volumeOfScalar(scalar);
  if (!volume) return kAudioHardwareUnspecifiedError;
  const Deadline deadline = Clock::now() + kCallBudget;
  // The server sets all channels at once: read the others, change this one.
  const auto facts = requestSink(connection_, sink, deadline);
  if (facts.reply != Reply::ok) return statusOf(facts.reply);
  // A copy of all channel volumes changes at one index and is sent back whole. For example,
  // volumes {65536, 65536} with element 2 set to 0.0 send {65536, 0}.
  std::vector<std::uint32_t> volumes = facts.value.volumes;
  const auto channel = channelOfElement(element, volumes.size());
  if (!channel) return kAudioHardwareUnknownPropertyError;
  volumes[*channel] = *volume;
  return statusOf(requestSinkVolume(connection_, sink, volumes, deadline));
}

OSStatus PulseAudioHardware::setMute(const std::string& sink, bool mute) {
  return statusOf(requestSinkMute(connection_, sink, mute, Clock::now() + kCallBudget));
}

// Returns the sound-server implementation behind the platform interface and passes the log
// function on to its connection.
std::unique_ptr<platform::AudioHardware> makeAudioHardware(LogFunction log) {
  return std::make_unique<PulseAudioHardware>(std::move(log));
}

}  // namespace desktop::audio
