// What the sound server tells about one sink, copied out of libpulse's
// callback structures so that the decisions made on it are plain functions.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace desktop::audio {

struct PortFacts {
  std::string name;
  std::uint32_t type = 0;  // pa_device_port_type_t; 0 = unknown (also servers older than 14.0)
};

struct SinkFacts {
  std::string name;
  std::uint32_t index = 0;
  std::vector<PortFacts> ports;
  std::optional<std::string> activePort;  // a port's name
  std::optional<std::string> formFactor;  // device.form_factor
  std::vector<int> channelPositions;      // pa_channel_position_t per channel
  std::vector<std::uint32_t> volumes;     // pa_volume_t per channel
  bool mute = false;
};

}  // namespace desktop::audio
