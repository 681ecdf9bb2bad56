// Object IDs of sinks, keyed by sink name: the server's own indices start at 0
// (the property interface's "unknown" object), are reused after a server
// restart and change when a sink is re-created. Ours are never 0 or 1, stay
// with a name for the life of the process, and never pass to another sink.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio.h"

namespace desktop::audio {

class SinkIds {
 public:
  static constexpr platform::AudioObjectID kFirstID = 100;

  platform::AudioObjectID idOf(const std::string& sinkName);
  std::optional<std::string> nameOf(platform::AudioObjectID id) const;

 private:
  std::map<std::string, platform::AudioObjectID> ids_;
  std::vector<std::string> names_;  // names_[id - kFirstID]
};

}  // namespace desktop::audio
