#include "sim/defaults_store.h"

#include <cstdlib>

#include "sim/trace.h"

namespace sim {

std::string defaultsValueText(const DefaultsValue& value) {
  if (const auto* integer = std::get_if<std::int64_t>(&value)) return std::to_string(*integer);
  if (const auto* real = std::get_if<double>(&value)) return decimal3(*real);
  return quoted(std::get<std::string>(value));
}

const DefaultsValue* SimUserDefaults::lookup(const std::string& key) const {
  auto domain = store_.domains.find(domain_);
  if (domain != store_.domains.end()) {
    auto found = domain->second.find(key);
    if (found != domain->second.end()) return &found->second;
  }
  auto global = store_.global.find(key);
  return global == store_.global.end() ? nullptr : &global->second;
}

void SimUserDefaults::write(const std::string& key, DefaultsValue value) {
  traceWrite_(key + " " + defaultsValueText(value));
  store_.domains[domain_][key] = std::move(value);
}

std::int64_t SimUserDefaults::integerForKey(const std::string& key) {
  const DefaultsValue* value = lookup(key);
  if (value == nullptr) return 0;
  if (const auto* integer = std::get_if<std::int64_t>(value)) return *integer;
  if (const auto* real = std::get_if<double>(value)) return static_cast<std::int64_t>(*real);
  return std::strtoll(std::get<std::string>(*value).c_str(), nullptr, 10);
}

void SimUserDefaults::setInteger(std::int64_t value, const std::string& key) { write(key, value); }

float SimUserDefaults::floatForKey(const std::string& key) {
  const DefaultsValue* value = lookup(key);
  if (value == nullptr) return 0.0F;
  if (const auto* integer = std::get_if<std::int64_t>(value)) return static_cast<float>(*integer);
  if (const auto* real = std::get_if<double>(value)) return static_cast<float>(*real);
  return std::strtof(std::get<std::string>(*value).c_str(), nullptr);
}

void SimUserDefaults::setFloat(float value, const std::string& key) { write(key, static_cast<double>(value)); }

std::optional<std::string> SimUserDefaults::stringForKey(const std::string& key) {
  const DefaultsValue* value = lookup(key);
  if (value == nullptr) return std::nullopt;
  if (const auto* text = std::get_if<std::string>(value)) return *text;
  if (const auto* integer = std::get_if<std::int64_t>(value)) return std::to_string(*integer);
  return decimal3(std::get<double>(*value));
}

}  // namespace sim
