// The sound-server requests the property interface is made of, each one round
// trip bounded by a deadline. Call with the connection's lock held.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "desktop/audio/pulse_connection.h"
#include "desktop/audio/sink_facts.h"

namespace desktop::audio {

enum class Reply { ok, noSuchSink, serverFailed };

template <class T>
struct Answer {
  Reply reply = Reply::serverFailed;
  T value{};
};

Answer<SinkFacts> requestSink(PulseConnection& connection, const std::string& name, Deadline deadline);
Answer<std::vector<SinkFacts>> requestAllSinks(PulseConnection& connection, Deadline deadline);
// The default sink's name; nothing when the server has none.
Answer<std::optional<std::string>> requestDefaultSink(PulseConnection& connection, Deadline deadline);
Reply requestSinkVolume(PulseConnection& connection, const std::string& name, const std::vector<std::uint32_t>& volumes,
                        Deadline deadline);
Reply requestSinkMute(PulseConnection& connection, const std::string& name, bool mute, Deadline deadline);

}  // namespace desktop::audio
