// The value model of user defaults, shared by every backend: what a stored
// value reads as through each typed getter, and the fall-back from a program's
// own domain to the global one.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>

#include "platform/services.h"

namespace platform {

// A stored value: an integer, a floating-point number or a text.
using DefaultsValue = std::variant<std::int64_t, double, std::string>;
using DefaultsDomain = std::map<std::string, DefaultsValue>;

// integerForKey: numbers truncate toward zero, a text reads as its leading
// decimal integer (0 when it has none).
std::int64_t defaultsInteger(const DefaultsValue& value);
// floatForKey: a text reads as its leading decimal number (0 when it has none).
float defaultsFloat(const DefaultsValue& value);
// stringForKey: a number reads as its shortest decimal text.
std::string defaultsText(const DefaultsValue& value);

// Standard user defaults over some storage: reads look in the program's own
// domain first, then in the global domain; writes go to the own domain.
class LayeredUserDefaults : public UserDefaults {
 public:
  std::int64_t integerForKey(const std::string& key) override;
  void setInteger(std::int64_t value, const std::string& key) override;
  float floatForKey(const std::string& key) override;
  void setFloat(float value, const std::string& key) override;
  std::optional<std::string> stringForKey(const std::string& key) override;

 protected:
  virtual std::optional<DefaultsValue> ownValue(const std::string& key) = 0;
  virtual std::optional<DefaultsValue> globalValue(const std::string& key) = 0;
  virtual void store(const std::string& key, DefaultsValue value) = 0;

 private:
  std::optional<DefaultsValue> lookup(const std::string& key);
};

}  // namespace platform
