// Channel elements and volume scalars of a sink, as the property interface
// numbers and scales them: element 0 is the main element, element N is the
// sink's channel N-1; a scalar is the channel's volume over the server's
// normal (100 %) volume, clamped to 0..1.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace desktop::audio {

// Elements of the left and right channel: front left and front right where
// the sink has them, the one channel twice on a mono sink, else the first two.
std::array<std::uint32_t, 2> preferredStereoElements(const std::vector<int>& channelPositions);

// The channel index of an element, when the sink has that channel.
std::optional<std::size_t> channelOfElement(std::uint32_t element, std::size_t channelCount);

float scalarOfVolume(std::uint32_t volume);
// Nothing for a value that is not a number.
std::optional<std::uint32_t> volumeOfScalar(float scalar);

}  // namespace desktop::audio
