/*
 * Turns the sink and port facts reported by the sound server into data-source codes and picks the
 * sink for the system output. For sinks with ports, dataSourceOf and carriesInternalSpeaker go
 * through dataSourceOfPort. For sinks without ports, they go through dataSourceOfFormFactor.
 * chooseSystemOutputSink keeps only sinks that carriesInternalSpeaker accepts. Name and
 * form-factor matching works on lowercased text.
 */
#include "desktop/audio/data_source.h"

#include <pulse/def.h>

#include <algorithm>
#include <cctype>

namespace desktop::audio {
namespace {

// Each byte passes through unsigned char first, since tolower is undefined for negative char
// values.
std::string lowercase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

bool contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// ALSA and UCM port names ("analog-output-speaker", "[Out] Headphones",
// "hdmi-output-0", "iec958-stereo-output", "analog-output-lineout").
std::uint32_t dataSourceOfPortName(const std::string& name) {
  // Order settles overlapping names: "headphone" and "headset" are tested before "speaker", so a
  // name holding both reads as headphones. "line" comes last as the broadest match, so
  // "analog-output-lineout" gets past every earlier test.
  const std::string n = lowercase(name);
  if (contains(n, "headphone") || contains(n, "headset")) return platform::kIOAudioOutputPortSubTypeHeadphones;
  if (contains(n, "speaker")) return platform::kIOAudioOutputPortSubTypeInternalSpeaker;
  if (contains(n, "hdmi")) return kDataSourceHDMI;
  if (contains(n, "iec958") || contains(n, "spdif")) return kDataSourceSPDIF;
  if (contains(n, "line")) return kDataSourceLine;
  return kDataSourceOther;
}

}  // namespace

std::uint32_t dataSourceOfPort(const PortFacts& port) {
  switch (port.type) {
    case PA_DEVICE_PORT_TYPE_SPEAKER:
      return platform::kIOAudioOutputPortSubTypeInternalSpeaker;
    case PA_DEVICE_PORT_TYPE_HEADPHONES:
    case PA_DEVICE_PORT_TYPE_HEADSET:
      return platform::kIOAudioOutputPortSubTypeHeadphones;
    case PA_DEVICE_PORT_TYPE_LINE:
      return kDataSourceLine;
    case PA_DEVICE_PORT_TYPE_HDMI:
      return kDataSourceHDMI;
    case PA_DEVICE_PORT_TYPE_SPDIF:
      return kDataSourceSPDIF;
    case PA_DEVICE_PORT_TYPE_USB:
      return kDataSourceUSB;
    case PA_DEVICE_PORT_TYPE_BLUETOOTH:
      return kDataSourceBluetooth;
    // Only an unknown type falls back to the name. Any other unlisted type value gives
    // kDataSourceOther without looking at the name.
    case PA_DEVICE_PORT_TYPE_UNKNOWN:
      return dataSourceOfPortName(port.name);
    default:
      return kDataSourceOther;
  }
}

std::uint32_t dataSourceOfFormFactor(const std::optional<std::string>& formFactor) {
  if (!formFactor) return kDataSourceOther;
  const std::string f = lowercase(*formFactor);
  if (f == "internal") return platform::kIOAudioOutputPortSubTypeInternalSpeaker;
  // PulseAudio's own value is "headphone"; "headphones" is common in configurations.
  if (f == "headphone" || f == "headphones" || f == "headset") return platform::kIOAudioOutputPortSubTypeHeadphones;
  // Plain "speaker" marks an external speaker, kept apart from "internal".
  if (f == "speaker") return kDataSourceExternalSpeaker;
  return kDataSourceOther;
}

std::uint32_t dataSourceOf(const SinkFacts& sink) {
  // An active port name that matches no listed port also ends at kDataSourceOther below.
  if (sink.ports.empty()) return dataSourceOfFormFactor(sink.formFactor);
  if (sink.activePort) {
    for (const PortFacts& port : sink.ports)
      if (port.name == *sink.activePort) return dataSourceOfPort(port);
  }
  // Ports but none active: it plays through nothing we can name.
  return kDataSourceOther;
}

// Any speaker port counts, whether active or not.
bool carriesInternalSpeaker(const SinkFacts& sink) {
  if (sink.ports.empty())
    return dataSourceOfFormFactor(sink.formFactor) == platform::kIOAudioOutputPortSubTypeInternalSpeaker;
  return std::any_of(sink.ports.begin(), sink.ports.end(), [](const PortFacts& port) {
    return dataSourceOfPort(port) == platform::kIOAudioOutputPortSubTypeInternalSpeaker;
  });
}

std::optional<std::string> chooseSystemOutputSink(const std::vector<SinkFacts>& sinks,
                                                  const std::optional<std::string>& defaultSink) {
  // Among speaker-carrying sinks, the default wins at once. Otherwise the lowest index wins: for
  // speaker sinks with indexes 3 and 1 and a default that carries none, the sink with index 1 is
  // chosen.
  const SinkFacts* chosen = nullptr;
  for (const SinkFacts& sink : sinks) {
    if (!carriesInternalSpeaker(sink)) continue;
    if (defaultSink && sink.name == *defaultSink) return sink.name;
    if (chosen == nullptr || sink.index < chosen->index) chosen = &sink;
  }
  if (chosen != nullptr) return chosen->name;
  // The default counts only when no sink carries a speaker, and only if it is among the listed
  // sinks. An empty list gives nothing.
  if (defaultSink && std::any_of(sinks.begin(), sinks.end(), [&](const SinkFacts& s) { return s.name == *defaultSink; }))
    return defaultSink;
  return std::nullopt;
}

}  // namespace desktop::audio
