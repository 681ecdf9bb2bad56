#include "platform/defaults_values.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace platform {

// Stored values come from files anyone at the machine may edit. A value that
// does not fit what the caller asked for reads as a missing key does (0),
// never as a cast that overflows or as a NaN handed on.
std::int64_t defaultsInteger(const DefaultsValue& value) {
  if (const auto* integer = std::get_if<std::int64_t>(&value)) return *integer;
  if (const auto* real = std::get_if<double>(&value)) {
    // -2^63 is a double exactly; 2^63 is the first double past the largest integer.
    constexpr double kLowest = -9223372036854775808.0;
    constexpr double kPastHighest = 9223372036854775808.0;
    if (!(*real >= kLowest && *real < kPastHighest)) return 0;  // NaN fails both
    return static_cast<std::int64_t>(*real);
  }
  const std::string& text = std::get<std::string>(value);
  errno = 0;
  const long long parsed = std::strtoll(text.c_str(), nullptr, 10);
  if (errno == ERANGE) return 0;
  return parsed;
}

float defaultsFloat(const DefaultsValue& value) {
  if (const auto* integer = std::get_if<std::int64_t>(&value)) return static_cast<float>(*integer);
  double real = 0.0;
  if (const auto* stored = std::get_if<double>(&value)) {
    real = *stored;
  } else {
    errno = 0;
    real = std::strtod(std::get<std::string>(value).c_str(), nullptr);
    if (errno == ERANGE) return 0.0F;
  }
  if (!std::isfinite(real) || std::fabs(real) > static_cast<double>(std::numeric_limits<float>::max())) return 0.0F;
  return static_cast<float>(real);
}

float savedVolumeForKey(UserDefaults& defaults, const std::string& key) {
  const float volume = defaults.floatForKey(key);
  if (!(volume >= 0.0F && volume <= 1.0F)) return 0.0F;  // NaN fails both
  return volume;
}

std::string defaultsText(const DefaultsValue& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  if (const auto* integer = std::get_if<std::int64_t>(&value)) return std::to_string(*integer);
  const double real = std::get<double>(value);
  char buffer[64];
  // A value stored through setFloat reads back as the float it was, not as its
  // widened double ("0.1", not "0.10000000149011612").
  const auto narrow = static_cast<float>(real);
  const auto result = static_cast<double>(narrow) == real ? std::to_chars(buffer, buffer + sizeof buffer, narrow)
                                                          : std::to_chars(buffer, buffer + sizeof buffer, real);
  return std::string(buffer, result.ptr);
}

std::optional<DefaultsValue> LayeredUserDefaults::lookup(const std::string& key) {
  if (auto own = ownValue(key)) return own;
  return globalValue(key);
}

std::int64_t LayeredUserDefaults::integerForKey(const std::string& key) {
  const auto value = lookup(key);
  return value ? defaultsInteger(*value) : 0;
}

void LayeredUserDefaults::setInteger(std::int64_t value, const std::string& key) { store(key, value); }

float LayeredUserDefaults::floatForKey(const std::string& key) {
  const auto value = lookup(key);
  return value ? defaultsFloat(*value) : 0.0F;
}

void LayeredUserDefaults::setFloat(float value, const std::string& key) { store(key, static_cast<double>(value)); }

std::optional<std::string> LayeredUserDefaults::stringForKey(const std::string& key) {
  const auto value = lookup(key);
  if (!value) return std::nullopt;
  return defaultsText(*value);
}

}  // namespace platform
