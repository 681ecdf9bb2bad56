// Interface descriptions: the data file that names a program's controllers and
// interface objects, which outlet each object fills and which action each
// control sends. Loading one builds the objects through a backend and connects
// everything; a description with any fault is refused as a whole.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/controller.h"
#include "platform/object.h"

namespace platform {

class Application;

// One interface object as the description gives it.
struct ObjectSpec {
  std::string name;
  std::string className;  // Menu, MenuItem, TextField, Label, Button, CheckBox, View, ImageView, Window, Panel
  std::string parent;     // the menu, view or window holding it; empty for top-level objects
  std::string title;
  std::string text;
  std::string placeholder;
  std::int64_t tag = 0;
  std::int64_t state = 0;
  bool hidden = false;
  bool secure = false;  // a TextField that masks what is typed (a password field)
  std::optional<std::string> representedObject;
  std::string submenu;  // a MenuItem's submenu (the name of a Menu)
  int line = 0;
};

// Creates interface objects for a backend.
class InterfaceBuilder {
 public:
  virtual ~InterfaceBuilder() = default;
  // parent is the already created holder named by spec.parent, or nullptr.
  virtual std::shared_ptr<Object> makeObject(const ObjectSpec& spec, const std::shared_ptr<Object>& parent) = 0;
};

class InterfaceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct LoadedInterface {
  std::vector<std::shared_ptr<Controller>> controllers;  // in the description's order
  std::shared_ptr<Controller> applicationDelegate;
  std::map<std::string, std::shared_ptr<Object>> objects;
};

// Throws InterfaceError naming the file, line and object of the first fault.
LoadedInterface loadInterfaceDescription(const std::string& fileName, const std::string& text,
                                         const ControllerClasses& classes, Application& application,
                                         InterfaceBuilder& builder);

const std::vector<std::string>& interfaceClassNames();

}  // namespace platform
