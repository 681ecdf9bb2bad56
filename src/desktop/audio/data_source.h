// Which output a sink plays through, as the data-source codes of the
// audio-object property interface, and which sink carries the machine's
// internal speaker. Pure functions: sinks with ports exist only on machines
// with sound cards, so these are tested with tables.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "desktop/audio/sink_facts.h"
#include "platform/audio.h"

namespace desktop::audio {

// Codes of our own for outputs the platform names no constant for.
constexpr std::uint32_t kDataSourceExternalSpeaker = platform::fourCharCode("espk");
constexpr std::uint32_t kDataSourceLine = platform::fourCharCode("line");
constexpr std::uint32_t kDataSourceHDMI = platform::fourCharCode("hdmi");
constexpr std::uint32_t kDataSourceSPDIF = platform::fourCharCode("spdf");
constexpr std::uint32_t kDataSourceUSB = platform::fourCharCode("usb ");
constexpr std::uint32_t kDataSourceBluetooth = platform::fourCharCode("blue");
constexpr std::uint32_t kDataSourceOther = platform::fourCharCode("othr");

// The output behind a port: by its type, or by its name when the server does
// not know the type (port types came with PulseAudio 14).
std::uint32_t dataSourceOfPort(const PortFacts& port);

// The output of a sink without ports, by its device.form_factor.
std::uint32_t dataSourceOfFormFactor(const std::optional<std::string>& formFactor);

// A sink's current output: its active port's, else its form factor's.
std::uint32_t dataSourceOf(const SinkFacts& sink);

// Whether the sink can play through the internal speaker: one of its ports is
// a speaker (active or not), or it has no ports and is an internal device.
bool carriesInternalSpeaker(const SinkFacts& sink);

// The sink that stands for the system output device: the one carrying the
// internal speaker (the default sink when several do, else the first by
// index); the default sink only when none does; none without sinks.
std::optional<std::string> chooseSystemOutputSink(const std::vector<SinkFacts>& sinks,
                                                  const std::optional<std::string>& defaultSink);

}  // namespace desktop::audio
