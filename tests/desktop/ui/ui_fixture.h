// What the interface tests share: a description loaded onto real widgets, a
// controller that records the actions it receives, and waits with deadlines.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "desktop/ui/widgets_interface.h"
#include "platform/application.h"
#include "platform/interface_description.h"

namespace uitest {

// Records every action it is sent, with the sender's name.
class Recorder : public platform::Controller {
 public:
  Recorder();
  std::vector<std::string> received;  // "selector sender"
  std::vector<std::string> closedWindows;
  std::vector<std::string> closedMenus;
  void windowWillClose(platform::Sender sender) override;
  void menuDidClose(platform::Sender sender) override;

 private:
  void note(const char* selector, platform::Sender sender);
  void ok(platform::Sender sender) { note("ok:", sender); }
  void cancel(platform::Sender sender) { note("cancel:", sender); }
  void unlock(platform::Sender sender) { note("unlock:", sender); }
  void toggle(platform::Sender sender) { note("toggle:", sender); }
  void item(platform::Sender sender) { note("item:", sender); }
};

// Only a constructor argument for controller classes: the interface tests
// never reach a service of the program.
platform::Application& unusedApplication();

// Runs the event loop until the predicate holds or the deadline passes.
bool waitUntil(const std::function<bool()>& predicate, int milliseconds = 3000);

// Runs `act` from inside the next turn of the event loop (for code that blocks in an alert).
void soon(std::function<void()> act);

class InterfaceFixture {
 public:
  InterfaceFixture();
  desktop::ui::WidgetsInterface& interface() { return *interface_; }
  platform::LoadedInterface load(const std::string& json, const platform::ControllerClasses& classes);
  platform::LoadedInterface loadWithRecorder(const std::string& objectsJson);
  std::shared_ptr<Recorder> recorder;
  std::vector<std::string> logLines;

 private:
  std::unique_ptr<desktop::ui::WidgetsInterface> interface_;
};

QWidget* widgetOf(const std::shared_ptr<platform::Object>& object);

}  // namespace uitest
