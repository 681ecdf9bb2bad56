/*
 * Provides what the interface tests share: a WidgetsInterface whose log lines are collected in the
 * fixture, attached to an application whose every service throws, and loaders that build a
 * description onto real widgets. loadWithRecorder wraps a bare objects array into a full
 * description whose application delegate R is a Recorder. It hands the loader a factory that
 * returns the fixture's own recorder, so the test reads exactly what the widgets sent. waitUntil
 * and soon drive the Qt event loop, so a QApplication must already exist when they are called.
 */
#include "ui_fixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <stdexcept>

#include "desktop/ui/widget_node.h"

namespace uitest {
namespace {

// Every service throws std::logic_error, so a controller that reaches one fails the test at that
// call.
class UnusedApplication : public platform::Application {
 public:
  // [[noreturn]] lets the non-void overrides end without a return statement.
  [[noreturn]] static void unused() { throw std::logic_error("the interface tests reach no service of the program"); }
  int applicationMain(int, char**) override { unused(); }
  [[noreturn]] void terminate(platform::Sender) override { unused(); }
  platform::RunLoop& currentRunLoop() override { unused(); }
  platform::UserDefaults& standardUserDefaults() override { unused(); }
  platform::DistributedNotificationCenter& distributedCenter() override { unused(); }
  platform::Workspace& sharedWorkspace() override { unused(); }
  platform::Bundle& mainBundle() override { unused(); }
  platform::ProcessInfo& processInfo() override { unused(); }
  platform::StatusBar& systemStatusBar() override { unused(); }
  platform::AudioHardware& audioHardware() override { unused(); }
  platform::Keychain& keychain() override { unused(); }
  platform::LoginItems& loginItems() override { unused(); }
  platform::DispatchQueue& mainQueue() override { unused(); }
  platform::DispatchQueue& globalQueue() override { unused(); }
  void log(const std::string&) override { unused(); }
  std::shared_ptr<platform::Alert> makeAlert() override { unused(); }
  std::shared_ptr<platform::Menu> makeMenu() override { unused(); }
  platform::ImageRef imageNamed(const std::string&) override { unused(); }
  std::shared_ptr<platform::Sound> soundNamed(const std::string&) override { unused(); }
  void beep() override { unused(); }
  void activateIgnoringOtherApps(bool) override { unused(); }
  bool setActivationPolicy(std::int64_t) override { unused(); }
};

}  // namespace

// Registers each selector with its member; the names must match what follows "R." in a
// description's actions, as in "R.toggle:".
Recorder::Recorder() : platform::Controller("Recorder") {
  action("ok:", &Recorder::ok);
  action("cancel:", &Recorder::cancel);
  action("unlock:", &Recorder::unlock);
  action("toggle:", &Recorder::toggle);
  action("item:", &Recorder::item);
}

void Recorder::note(const char* selector, platform::Sender sender) {
  // A toggle: sent by the object named box is stored as "toggle: box"; a null sender is stored as
  // "nil".
  received.push_back(std::string(selector) + " " + (sender != nullptr ? sender->name() : std::string("nil")));
}

void Recorder::windowWillClose(platform::Sender sender) {
  closedWindows.push_back(sender != nullptr ? sender->name() : std::string("nil"));
}

void Recorder::menuDidClose(platform::Sender sender) {
  closedMenus.push_back(sender != nullptr ? sender->name() : std::string("nil"));
}

platform::Application& unusedApplication() {
  // Function-local static: one instance for the whole test process, built on first use and passed
  // to every load.
  static UnusedApplication application;
  return application;
}

// The predicate is checked before any event is processed, so a condition that already holds
// returns true at once; each round processes events for up to 20 ms and the deadline is checked
// only between rounds, so a wait can run past it by about one round.
bool waitUntil(const std::function<bool()>& predicate, int milliseconds) {
  QElapsedTimer clock;
  clock.start();
  while (!predicate()) {
    if (clock.elapsed() > milliseconds) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

// A zero-delay single shot on the application object runs act once control returns to the event
// loop.
void soon(std::function<void()> act) { QTimer::singleShot(0, QApplication::instance(), std::move(act)); }

// logLines is declared before interface_, so it is constructed before the log lambda can first
// push into it.
InterfaceFixture::InterfaceFixture()
    : interface_(std::make_unique<desktop::ui::WidgetsInterface>(
          [this](const std::string& line) { logLines.push_back(line); })) {
  interface_->attach(unusedApplication(), std::string(CALMORA_RESOURCES_DIR) + "/main");
}

platform::LoadedInterface InterfaceFixture::loadWithRecorder(const std::string& objectsJson) {
  // Each call replaces the recorder, so actions from an earlier load stay with the old one.
  recorder = std::make_shared<Recorder>();
  // The factory holds its own reference, so the controller it hands out is the same object as
  // recorder and stays alive with the loaded interface.
  auto shared = recorder;
  const std::string json = R"({"applicationDelegate": "R", "controllers": [{"name": "R", "class": "Recorder"}], "objects": )" + objectsJson + "}";
  return load(json, {{"Recorder", [shared](platform::Application&) { return shared; }}});
}

platform::LoadedInterface InterfaceFixture::load(const std::string& json, const platform::ControllerClasses& classes) {
  // Every description loads against the throwing application and the interface's builder.
  return platform::loadInterfaceDescription("test.json", json, classes, unusedApplication(), interface_->interfaceBuilder());
}

QWidget* widgetOf(const std::shared_ptr<platform::Object>& object) {
  auto* node = dynamic_cast<desktop::ui::WidgetNode*>(object.get());
  return node != nullptr ? node->widget() : nullptr;
}

}  // namespace uitest
