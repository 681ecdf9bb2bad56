// What a program's interface gives the desktop application object: the
// interface pieces built on Qt Widgets live outside the core (src/desktop/ui),
// and a program without an interface (Lumbrest) has none.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/application.h"
#include "platform/interface_description.h"
#include "platform/ui.h"

namespace desktop {

class Interface {
 public:
  virtual ~Interface() = default;

  // Called once by applicationMain before the interface description loads:
  // the program it belongs to and its bundle's Resources folder (images).
  virtual void attach(platform::Application& application, const std::string& resourcesDir) = 0;
  // Makes the objects the interface description names.
  virtual platform::InterfaceBuilder& interfaceBuilder() = 0;
  virtual platform::StatusBar& statusBar() = 0;
  virtual std::shared_ptr<platform::Alert> makeAlert() = 0;
  virtual std::shared_ptr<platform::Menu> makeMenu() = 0;
  virtual platform::ImageRef imageNamed(const std::string& name) = 0;
  virtual void activateIgnoringOtherApps(bool ignoring) = 0;
  virtual bool setActivationPolicy(std::int64_t policy) = 0;
};

}  // namespace desktop
