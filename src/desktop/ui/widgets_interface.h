// The interface piece of the desktop backend on Qt 6 Widgets: what the desktop
// application takes from it (builder, status bar, alerts, menus, images,
// activation). Needs a QApplication on the main thread.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "desktop/core/interface.h"

namespace desktop::ui {

class UiContext;
class WidgetsInterfaceBuilder;
class DesktopStatusBar;

class WidgetsInterface : public desktop::Interface {
 public:
  // Log lines of the interface itself go to the program's log, or to `log` when given.
  explicit WidgetsInterface(std::function<void(const std::string&)> log = {});
  ~WidgetsInterface() override;

  // Images are looked up in resourcesDir/images (and resourcesDir itself).
  void attach(platform::Application& application, const std::string& resourcesDir) override;
  platform::InterfaceBuilder& interfaceBuilder() override;
  platform::StatusBar& statusBar() override;
  std::shared_ptr<platform::Alert> makeAlert() override;
  std::shared_ptr<platform::Menu> makeMenu() override;
  platform::ImageRef imageNamed(const std::string& name) override;
  void activateIgnoringOtherApps(bool ignoring) override;
  bool setActivationPolicy(std::int64_t policy) override;

  UiContext& context() { return *context_; }

 private:
  std::unique_ptr<UiContext> context_;
  std::unique_ptr<WidgetsInterfaceBuilder> builder_;
  std::unique_ptr<DesktopStatusBar> statusBar_;
};

// The interface piece for a program's main(); throws with a clear message when
// no QApplication runs.
std::unique_ptr<desktop::Interface> makeWidgetsInterface();

}  // namespace desktop::ui
