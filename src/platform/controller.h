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
  // The application-delegate notice (only the application's delegate gets it).
  virtual void applicationDidFinishLaunching(Sender) {}

  enum class ConnectResult { connected, unknownOutlet, wrongType, alreadyConnected };
  // `interfaceClass` is the class the description gives the object ("CheckBox").
  ConnectResult connectOutlet(const std::string& outlet, const std::shared_ptr<Object>& object,
                              const std::string& interfaceClass);
  std::vector<std::string> unconnectedOutlets() const;
  bool hasOutlet(const std::string& outlet) const { return outlets_.count(outlet) != 0; }
  std::vector<std::string> outletNames() const;
  // The description class an outlet asks for; empty when its C++ type says enough.
  std::string requiredClass(const std::string& outlet) const;

  // What the controller's code relies on in the description beyond its
  // outlets' types, checked when the description is loaded.
  struct Requirement {
    enum class Kind {
      inside,       // the object in `outlet` lies in the one in `other` (directly or inside its views)
      sendsAction,  // the object in `outlet` sends this controller's action `other`
      delegateOf,   // the window in `outlet` has this controller as its delegate
    };
    Kind kind;
    std::string outlet;
    std::string other;
  };
  const std::vector<Requirement>& requirements() const { return requirements_; }

  bool respondsTo(const std::string& selector) const;
  // Sends an action by its selector ("unlockApp:"); false when there is no such action.
  bool perform(const std::string& selector, Sender sender);

 protected:
  // An outlet the description must fill with an object of type T; where T
  // allows more than the code can use (a check box and a push button are both
  // Buttons), `interfaceClass` names the one the description must make.
  template <class T>
  void outlet(const std::string& name, std::shared_ptr<T>& member, std::string interfaceClass = {}) {
    outlets_[name] = Slot{[&member](const std::shared_ptr<Object>& object) {
                            auto typed = std::dynamic_pointer_cast<T>(object);
                            if (!typed) return false;
                            member = std::move(typed);
                            return true;
                          },
                          std::move(interfaceClass), false};
  }

  void requireInside(const std::string& outlet, const std::string& holderOutlet) {
    requirements_.push_back({Requirement::Kind::inside, outlet, holderOutlet});
  }
  void requireAction(const std::string& outlet, const std::string& selector) {
    requirements_.push_back({Requirement::Kind::sendsAction, outlet, selector});
  }
  void requireDelegateOf(const std::string& windowOutlet) {
    requirements_.push_back({Requirement::Kind::delegateOf, windowOutlet, {}});
  }

  template <class C>
  void action(const std::string& selector, void (C::*method)(Sender)) {
    actions_[selector] = [this, method](Sender sender) { (static_cast<C*>(this)->*method)(sender); };
  }

 private:
  struct Slot {
    std::function<bool(const std::shared_ptr<Object>&)> connect;
    std::string interfaceClass;
    bool connected;
  };
  std::map<std::string, Slot> outlets_;
  std::vector<Requirement> requirements_;
  std::map<std::string, std::function<void(Sender)>> actions_;
};

// How a program's classes are found by the names its interface description uses.
using ControllerFactory = std::function<std::shared_ptr<Controller>(Application&)>;
using ControllerClasses = std::map<std::string, ControllerFactory>;

}  // namespace platform
