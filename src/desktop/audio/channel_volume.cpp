/*
 * Maps the property interface's element numbers onto a sink's channel indices and converts between
 * volume scalars and raw server volumes. The two element functions count elements from 1, leaving
 * 0 for the main element. The two volume functions scale against PA_VOLUME_NORM in both directions
 * and clamp the result to 0..1.
 */
#include "desktop/audio/channel_volume.h"

#include <pulse/channelmap.h>
#include <pulse/volume.h>

#include <algorithm>
#include <cmath>

namespace desktop::audio {

std::array<std::uint32_t, 2> preferredStereoElements(const std::vector<int>& channelPositions) {
  const auto elementOf = [&](int position) -> std::optional<std::uint32_t> {
    const auto found = std::find(channelPositions.begin(), channelPositions.end(), position);
    if (found == channelPositions.end()) return std::nullopt;
    // Channel index 0 becomes element 1, index 1 element 2, and so on.
    return static_cast<std::uint32_t>(found - channelPositions.begin()) + 1;
  };
  const auto left = elementOf(PA_CHANNEL_POSITION_FRONT_LEFT);
  const auto right = elementOf(PA_CHANNEL_POSITION_FRONT_RIGHT);
  if (left && right) return {*left, *right};
  // Without both front positions, an empty or one-channel map gives element 1 twice, and a larger
  // map gives elements 1 and 2.
  if (channelPositions.size() <= 1) return {1, 1};
  return {1, 2};
}

std::optional<std::size_t> channelOfElement(std::uint32_t element, std::size_t channelCount) {
  if (element == 0 || element > channelCount) return std::nullopt;
  return static_cast<std::size_t>(element - 1);
}

float scalarOfVolume(std::uint32_t volume) {
  const double scalar = static_cast<double>(volume) / static_cast<double>(PA_VOLUME_NORM);
  return static_cast<float>(std::clamp(scalar, 0.0, 1.0));
}

std::optional<std::uint32_t> volumeOfScalar(float scalar) {
  if (std::isnan(scalar)) return std::nullopt;
  const double clamped = std::clamp(static_cast<double>(scalar), 0.0, 1.0);
  // Rounds to the nearest volume. For example, 0.5 gives 32768, half of PA_VOLUME_NORM's 65536.
  return static_cast<std::uint32_t>(std::lround(clamped * static_cast<double>(PA_VOLUME_NORM)));
}

}  // namespace desktop::audio
