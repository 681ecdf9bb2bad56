// The interface objects the programs work with: views and controls, menus,
// windows and panels, alerts, the status item. A backend creates them (from an
// interface description or on request) and shows what the programs set.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/geometry.h"
#include "platform/object.h"

namespace platform {

class Controller;

// A named image resource; a lookup of a name the resources lack gives no image (nullptr).
class Image {
 public:
  virtual ~Image() = default;
  virtual const std::string& imageName() const = 0;
};
using ImageRef = std::shared_ptr<Image>;

// Where a control sends its action.
struct ActionTarget {
  Controller* target = nullptr;
  std::string selector;
};

class View : public Object {
 public:
  using Object::Object;
  virtual void setHidden(bool hidden) = 0;
  virtual bool isHidden() const = 0;
  virtual void setNeedsDisplay(bool needed) = 0;
};

class Control : public View {
 public:
  using View::View;
  void setTarget(Controller* target) { action_.target = target; }
  void setAction(std::string selector) { action_.selector = std::move(selector); }
  const ActionTarget& actionTarget() const { return action_; }

 private:
  ActionTarget action_;
};

class TextField : public Control {
 public:
  using Control::Control;
  virtual std::string stringValue() const = 0;
  virtual void setStringValue(const std::string& text) = 0;
  virtual bool becomeFirstResponder() = 0;
};

// Push buttons and check boxes; a check box's state is 0 (off) or 1 (on).
class Button : public Control {
 public:
  using Control::Control;
  virtual std::int64_t state() const = 0;
  virtual void setState(std::int64_t state) = 0;
  virtual void setImage(const ImageRef& image) = 0;
};

class ImageView : public View {
 public:
  using View::View;
  virtual void setImage(const ImageRef& image) = 0;
};

class Menu;

class MenuItem : public Object {
 public:
  using Object::Object;
  virtual std::string title() const = 0;
  virtual void setHidden(bool hidden) = 0;
  virtual bool isHidden() const = 0;
  virtual void setImage(const ImageRef& image) = 0;
  virtual void setSubmenu(const std::shared_ptr<Menu>& submenu) = 0;
  virtual std::shared_ptr<Menu> submenu() const = 0;
  virtual void setRepresentedObject(const std::optional<std::string>& object) = 0;
  void setTarget(Controller* target) { action_.target = target; }
  void setAction(std::string selector) { action_.selector = std::move(selector); }
  const ActionTarget& actionTarget() const { return action_; }

 private:
  ActionTarget action_;
};

class Menu : public Object {
 public:
  using Object::Object;
  // Closes the menu if it is open (the user's tracking of it ends).
  virtual void cancelTracking() = 0;
  virtual std::shared_ptr<MenuItem> addItem(const std::string& title, const std::string& action,
                                            const std::string& keyEquivalent) = 0;
  virtual std::vector<std::shared_ptr<MenuItem>> items() const = 0;
  // The backend sends the delegate menuDidClose: after every close of the
  // menu, on the program's main thread, once the closing call has returned.
  void setDelegate(Controller* delegate) { delegate_ = delegate; }
  Controller* delegate() const { return delegate_; }

 private:
  Controller* delegate_ = nullptr;
};

class Window : public Object {
 public:
  using Object::Object;
  virtual void makeKeyAndOrderFront(Sender sender) = 0;
  virtual void orderOut(Sender sender) = 0;
  virtual bool isVisible() const = 0;
  virtual void setLevel(std::int64_t level) = 0;
  virtual void setDelegate(Controller* delegate) = 0;
  virtual bool makeFirstResponder(View* view) = 0;
};

class Panel : public Window {
 public:
  using Window::Window;
};

// The button of a status item in the menu bar.
class StatusBarButton {
 public:
  virtual ~StatusBarButton() = default;
  virtual void setImage(const ImageRef& image) = 0;
  virtual void setToolTip(const std::string& text) = 0;
  virtual void setHighlighted(bool highlighted) = 0;   // of the button's cell
  virtual Point mouseLocationOutsideOfEventStream() const = 0;  // in its window's coordinates
  // The button's geometry may be unknown to the backend (a tray that does not
  // tell where it shows the item): frame() is then an empty rectangle, and the
  // pointer is then never within it.
  virtual Rect frame() const = 0;
  virtual std::int64_t state() const = 0;
  // Acts as a click on the status item: opens its menu.
  virtual void performClick(Sender sender) = 0;
};

class StatusItem {
 public:
  virtual ~StatusItem() = default;
  virtual void setMenu(const std::shared_ptr<Menu>& menu) = 0;
  virtual std::shared_ptr<Menu> menu() const = 0;
  virtual StatusBarButton* button() = 0;  // nullptr when the item has no button
};

// The status item cannot be reached (clicked, its menu opened) while one of the
// program's alerts runs.
class StatusBar {
 public:
  virtual ~StatusBar() = default;
  virtual std::shared_ptr<StatusItem> statusItemWithLength(double length) = 0;
};

// Return codes of a modal alert: the first button added, the second, the third.
constexpr std::int64_t kAlertFirstButtonReturn = 1000;
constexpr std::int64_t kAlertSecondButtonReturn = 1001;
constexpr std::int64_t kAlertThirdButtonReturn = 1002;

class Alert {
 public:
  virtual ~Alert() = default;
  virtual void setMessageText(const std::string& text) = 0;
  virtual void setInformativeText(const std::string& text) = 0;
  virtual void addButtonWithTitle(const std::string& title) = 0;
  virtual void setAccessoryView(const std::shared_ptr<View>& view) = 0;
  virtual void setTitlebarAppearsTransparent(bool transparent) = 0;
  // Of the alert's window.
  virtual bool makeFirstResponder(View* view) = 0;
  // Blocks in the modal run-loop mode until a button is pressed; returns its code.
  // Escape and the window's close button return the code of the button titled
  // "Cancel", else that of the last button.
  virtual std::int64_t runModal() = 0;
};

}  // namespace platform
