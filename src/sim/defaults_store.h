// User defaults of every program on the machine, by bundle identifier, plus the
// global domain. They outlive the programs (a relaunch finds them again).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>

#include "platform/services.h"

namespace sim {

using DefaultsValue = std::variant<std::int64_t, double, std::string>;
using DefaultsDomain = std::map<std::string, DefaultsValue>;

struct DefaultsStore {
  std::map<std::string, DefaultsDomain> domains;  // by bundle identifier
  DefaultsDomain global;
};

std::string defaultsValueText(const DefaultsValue& value);  // as the trace shows it

// The standard user defaults of one program: its own domain, falling back to
// the global domain on reads; every write is reported to `traceWrite`.
class SimUserDefaults : public platform::UserDefaults {
 public:
  SimUserDefaults(DefaultsStore& store, std::string domain, std::function<void(const std::string&)> traceWrite)
      : store_(store), domain_(std::move(domain)), traceWrite_(std::move(traceWrite)) {}

  std::int64_t integerForKey(const std::string& key) override;
  void setInteger(std::int64_t value, const std::string& key) override;
  float floatForKey(const std::string& key) override;
  void setFloat(float value, const std::string& key) override;
  std::optional<std::string> stringForKey(const std::string& key) override;
  bool synchronize() override { return true; }

 private:
  const DefaultsValue* lookup(const std::string& key) const;
  void write(const std::string& key, DefaultsValue value);

  DefaultsStore& store_;
  std::string domain_;
  std::function<void(const std::string&)> traceWrite_;
};

}  // namespace sim
