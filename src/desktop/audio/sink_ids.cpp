/*
 * IDs are handed out on first sight of a name: the next one is kFirstID plus the number of names
 * seen, so sinks get 100, 101, 102, and nameOf indexes back.
 */
#include "desktop/audio/sink_ids.h"

namespace desktop::audio {

platform::AudioObjectID SinkIds::idOf(const std::string& sinkName) {
  const auto [entry, added] = ids_.try_emplace(sinkName, kFirstID + static_cast<platform::AudioObjectID>(names_.size()));
  if (added) names_.push_back(sinkName);
  return entry->second;
}

std::optional<std::string> SinkIds::nameOf(platform::AudioObjectID id) const {
  if (id < kFirstID || id - kFirstID >= names_.size()) return std::nullopt;
  return names_[id - kFirstID];
}

}  // namespace desktop::audio
