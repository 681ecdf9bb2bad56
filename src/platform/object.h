// Base of everything a program can name, send an action from, or hold in an outlet.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

class Object {
 public:
  explicit Object(std::string name = {}) : name_(std::move(name)) {}
  virtual ~Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // The name the interface description gives the object (its outlet or object name).
  const std::string& name() const { return name_; }

  // What an action's receiver may ask of its sender: a tag and a represented object.
  virtual std::int64_t tag() const { return 0; }
  virtual std::optional<std::string> representedObject() const { return std::nullopt; }

 private:
  std::string name_;
};

// The sender of an action: any object, or none (nil).
using Sender = Object*;

}  // namespace platform
