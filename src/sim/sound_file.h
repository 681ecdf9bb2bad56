// How long a sound file plays, read from the file's own bytes, so the simulated
// machine holds a sound for as long as real playback would.
#pragma once

#include <optional>
#include <string>

namespace sim {

// Understands AIFF/AIFC, WAV and MPEG audio Layer III (MP3), recognised by
// content rather than by file name. Where the header promises more audio than
// the file holds, the answer is what the file holds. nullopt when the file is
// missing, unreadable or none of these formats.
std::optional<double> soundFileDurationSeconds(const std::string& path);

}  // namespace sim
