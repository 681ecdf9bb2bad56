/*
 * Turns one stored value into the integer, float or text that each typed getter returns, and
 * resolves a key through the program's own domain and then the global one; the setters store an
 * integer or a widened double through the backend's store.
 */
#include "platform/defaults_values.h"

#include <charconv>
#include <cstdlib>

namespace platform {

std::int64_t defaultsInteger(const DefaultsValue& value) {
  if (const auto* integer = std::get_if<std::int64_t>(&value)) return *integer;
  if (const auto* real = std::get_if<double>(&value)) return static_cast<std::int64_t>(*real);
  // strtoll skips leading white space and stops at the first non-digit: "12abc" reads as 12, and
  // "abc" reads as 0.
  return std::strtoll(std::get<std::string>(value).c_str(), nullptr, 10);
}

float defaultsFloat(const DefaultsValue& value) {
  if (const auto* integer = std::get_if<std::int64_t>(&value)) return static_cast<float>(*integer);
  if (const auto* real = std::get_if<double>(&value)) return static_cast<float>(*real);
  return std::strtof(std::get<std::string>(value).c_str(), nullptr);
}

std::string defaultsText(const DefaultsValue& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  if (const auto* integer = std::get_if<std::int64_t>(&value)) return std::to_string(*integer);
  const double real = std::get<double>(value);
  char buffer[64];
  // A value stored through setFloat reads back as the float it was, not as its
  // widened double ("0.1", not "0.10000000149011612").
  const auto narrow = static_cast<float>(real);
  // A float 0.1 stored as the double 0.100000001490116… narrows back to exactly itself, so the
  // shorter float form "0.1" is written; a double that no float equals keeps its own shortest
  // form.
  const auto result = static_cast<double>(narrow) == real ? std::to_chars(buffer, buffer + sizeof buffer, narrow)
                                                          : std::to_chars(buffer, buffer + sizeof buffer, real);
  return std::string(buffer, result.ptr);
}

std::optional<DefaultsValue> LayeredUserDefaults::lookup(const std::string& key) {
  // A key absent from both domains gives nothing, which the getters turn into 0, 0.0 or no text.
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
