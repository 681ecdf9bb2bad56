// Controllers: the objects an interface description creates, whose outlets it
// fills and whose actions its controls send. Each controller lists its outlets
// and actions by name so that the loader can refuse a description that names
// one that does not exist.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/object.h"

namespace platform {

class Application;

class Controller : public Object {
 public:
  explicit Controller(std::string className) : Object(std::move(className)) {}

  // Sent once after every outlet of every controller is connected.
  virtual void awakeFromNib() {}
  // The window-delegate notice for a window this controller is the delegate of.
  virtual void windowWillClose(Sender) {}
  // The menu-delegate notice: a menu this controller is the delegate of has
  // closed, however it closed (a choice, Escape, a click elsewhere, the code).
  virtual void menuDidClose(Sender) {}
  // The application-delegate notice (only the application's delegate gets it).
  virtual void applicationDidFinishLaunching(Sender) {}

  enum class ConnectResult { connected, unknownOutlet, wrongType };
  ConnectResult connectOutlet(const std::string& outlet, const std::shared_ptr<Object>& object);
  std::vector<std::string> unconnectedOutlets() const;

  bool respondsTo(const std::string& selector) const;
  // Sends an action by its selector ("unlockApp:"); false when there is no such action.
  bool perform(const std::string& selector, Sender sender);

 protected:
  template <class T>
  void outlet(const std::string& name, std::shared_ptr<T>& member) {
    outlets_[name] = Slot{[&member](const std::shared_ptr<Object>& object) {
                            auto typed = std::dynamic_pointer_cast<T>(object);
                            if (!typed) return false;
                            member = std::move(typed);
                            return true;
                          },
                          false};
  }

  template <class C>
  void action(const std::string& selector, void (C::*method)(Sender)) {
    actions_[selector] = [this, method](Sender sender) { (static_cast<C*>(this)->*method)(sender); };
  }

 private:
  struct Slot {
    std::function<bool(const std::shared_ptr<Object>&)> connect;
    bool connected;
  };
  std::map<std::string, Slot> outlets_;
  std::map<std::string, std::function<void(Sender)>> actions_;
};

// How a program's classes are found by the names its interface description uses.
using ControllerFactory = std::function<std::shared_ptr<Controller>(Application&)>;
using ControllerClasses = std::map<std::string, ControllerFactory>;

}  // namespace platform
