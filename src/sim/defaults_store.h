// User defaults of every program on the machine, by bundle identifier, plus the
// global domain. They outlive the programs (a relaunch finds them again).
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/defaults_values.h"

namespace sim {

using DefaultsValue = platform::DefaultsValue;
using DefaultsDomain = platform::DefaultsDomain;

struct DefaultsStore {
  std::map<std::string, DefaultsDomain> domains;  // by bundle identifier
  DefaultsDomain global;
};

std::string defaultsValueText(const DefaultsValue& value);  // as the trace shows it

// The standard user defaults of one program: its own domain, falling back to
// the global domain on reads; every write is reported to `traceWrite`.
class SimUserDefaults : public platform::LayeredUserDefaults {
 public:
  SimUserDefaults(DefaultsStore& store, std::string domain, std::function<void(const std::string&)> traceWrite)
      : store_(store), domain_(std::move(domain)), traceWrite_(std::move(traceWrite)) {}

  bool synchronize() override { return true; }

 protected:
  std::optional<DefaultsValue> ownValue(const std::string& key) override;
  std::optional<DefaultsValue> globalValue(const std::string& key) override;
  void store(const std::string& key, DefaultsValue value) override;

 private:
  DefaultsStore& store_;
  std::string domain_;
  std::function<void(const std::string&)> traceWrite_;
};

}  // namespace sim
