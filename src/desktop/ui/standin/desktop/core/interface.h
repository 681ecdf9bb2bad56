// Stand-in until the core lands: what the desktop application takes from the
// interface piece. Removed when src/desktop/core provides the header.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/interface_description.h"
#include "platform/ui.h"

namespace desktop {

class Interface {
 public:
  virtual ~Interface() = default;
  virtual platform::InterfaceBuilder& interfaceBuilder() = 0;
  virtual platform::StatusBar& systemStatusBar() = 0;
  virtual std::shared_ptr<platform::Alert> makeAlert() = 0;
  virtual std::shared_ptr<platform::Menu> makeMenu() = 0;
  virtual platform::ImageRef imageNamed(const std::string& name) = 0;
  virtual void activateIgnoringOtherApps(bool ignoring) = 0;
  virtual bool setActivationPolicy(std::int64_t policy) = 0;
};

}  // namespace desktop
