// Controllers: the objects an interface description creates, whose outlets it
// fills and whose actions its controls send. Each controller lists its outlets
// and actions by name so that the loader can refuse a description that names
// one that does not exist.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/object.h"
#include "platform/ui.h"

namespace platform {

class Application;

// The classes of the interface description that make an object of type T,
// whatever the backend builds for them (a backend may well build one kind of
// window for both "Window" and "Panel"); empty: any.
template <class T>
std::vector<std::string> descriptionClassesFor() {
  if constexpr (std::is_same_v<T, Panel>) return {"Panel"};
  else if constexpr (std::is_same_v<T, Window>) return {"Window", "Panel"};
  else if constexpr (std::is_same_v<T, Menu>) return {"Menu"};
  else if constexpr (std::is_same_v<T, MenuItem>) return {"MenuItem"};
  else if constexpr (std::is_same_v<T, TextField>) return {"TextField", "Label"};
  else if constexpr (std::is_same_v<T, Button>) return {"Button", "CheckBox"};
  else if constexpr (std::is_same_v<T, ImageView>) return {"ImageView"};
  else if constexpr (std::is_same_v<T, View>) return {"View", "TextField", "Label", "Button", "CheckBox", "ImageView"};
  else return {};
}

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

  enum class ConnectResult { connected, unknownOutlet, wrongType, alreadyConnected };
  // `interfaceClass` is the class the description gives the object ("CheckBox").
  ConnectResult connectOutlet(const std::string& outlet, const std::shared_ptr<Object>& object,
                              const std::string& interfaceClass);
  std::vector<std::string> unconnectedOutlets() const;
  bool hasOutlet(const std::string& outlet) const { return outlets_.count(outlet) != 0; }
  std::vector<std::string> outletNames() const;
  // Whether an object of that description class may fill the outlet.
  bool acceptsClass(const std::string& outlet, const std::string& interfaceClass) const;
  // The description classes that may fill an outlet ("a Button or a CheckBox"); empty: any.
  std::string wantedClasses(const std::string& outlet) const;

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
  // Buttons), `interfaceClass` names the one class the description must use.
  template <class T>
  void outlet(const std::string& name, std::shared_ptr<T>& member, const std::string& interfaceClass = {}) {
    outlets_[name] = Slot{[&member](const std::shared_ptr<Object>& object) {
                            auto typed = std::dynamic_pointer_cast<T>(object);
                            if (!typed) return false;
                            member = std::move(typed);
                            return true;
                          },
                          interfaceClass.empty() ? descriptionClassesFor<T>() : std::vector<std::string>{interfaceClass},
                          false};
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
    std::vector<std::string> interfaceClasses;  // empty: any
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
