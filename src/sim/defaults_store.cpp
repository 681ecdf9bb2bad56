/*
 * Backs one program's user defaults with the machine-wide DefaultsStore. Reads look in the
 * program's own domain or in the global domain, and writes go only to the program's domain, traced
 * before they are stored. defaultsValueText renders any value the way the trace prints it.
 */
#include "sim/defaults_store.h"

#include "sim/trace.h"

namespace sim {
namespace {

std::optional<DefaultsValue> find(const DefaultsDomain& domain, const std::string& key) {
  auto found = domain.find(key);
  if (found == domain.end()) return std::nullopt;
  return found->second;
}

}  // namespace

std::string defaultsValueText(const DefaultsValue& value) {
  if (const auto* integer = std::get_if<std::int64_t>(&value)) return std::to_string(*integer);
  if (const auto* real = std::get_if<double>(&value)) return decimal3(*real);
  // A value that is neither an integer nor a double is read as a string; std::get throws
  // bad_variant_access if it holds any other kind.
  return quoted(std::get<std::string>(value));
}

std::optional<DefaultsValue> SimUserDefaults::ownValue(const std::string& key) {
  auto domain = store_.domains.find(domain_);
  // A program that has never written has no domain yet, and that reads as absent without creating
  // one.
  if (domain == store_.domains.end()) return std::nullopt;
  return find(domain->second, key);
}

std::optional<DefaultsValue> SimUserDefaults::globalValue(const std::string& key) { return find(store_.global, key); }

void SimUserDefaults::store(const std::string& key, DefaultsValue value) {
  traceWrite_(key + " " + defaultsValueText(value));
  // operator[] creates the program's domain on its first write.
  store_.domains[domain_][key] = std::move(value);
}

}  // namespace sim
