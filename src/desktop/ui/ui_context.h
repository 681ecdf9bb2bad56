// What every interface object of one program shares: the log, the images,
// the menu open now and whether an alert runs.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/ui.h"

namespace desktop::ui {

class DesktopMenu;

class UiContext {
 public:
  using LogFunction = std::function<void(const std::string&)>;
  UiContext() = default;
  // Where the program's images are; set when the interface is attached to its program.
  void setImagesDir(std::filesystem::path imagesDir) { imagesDir_ = std::move(imagesDir); images_.clear(); }
  void setLog(LogFunction log) { log_ = std::move(log); }
  bool hasLog() const { return static_cast<bool>(log_); }

  void log(const std::string& line) const;

  // A named image of the program's resources ("d01" finds d01.png); nullptr when absent.
  platform::ImageRef imageNamed(const std::string& name);

  // The status item's menu while a person has it open.
  DesktopMenu* openMenu() const { return openMenu_; }
  void setOpenMenu(DesktopMenu* menu) { openMenu_ = menu; }
  // Closes the open menu, if any.
  void closeOpenMenu();

  bool alertRunning() const { return runningAlerts_ > 0; }
  void alertStarted() { ++runningAlerts_; }
  void alertEnded() { --runningAlerts_; }

 private:
  std::filesystem::path imagesDir_;
  LogFunction log_;
  std::map<std::string, platform::ImageRef> images_;
  DesktopMenu* openMenu_ = nullptr;
  int runningAlerts_ = 0;
};

// Sends a control's action from the top of the event loop, as a person's
// click does: never inside the widget's own signal.
void sendAction(const platform::ActionTarget& target, platform::Object* sender);

}  // namespace desktop::ui
