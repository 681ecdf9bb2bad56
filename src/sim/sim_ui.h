// Interface objects of the simulated machine. They remember what the program
// set, show every change in the trace, and know where they sit (menu, window,
// accessory view) so that the scripted user can reach only what a person could.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/interface_description.h"
#include "platform/ui.h"

namespace sim {

class SimApplication;
class SimMenu;

// What every simulated interface object knows besides its own state.
class SimNode {
 public:
  // The virtual destructor makes SimNode polymorphic, which the builder needs to dynamic_cast a
  // SimNode* to SimTextField.
  virtual ~SimNode() = default;
  // Non-owning, and null until the builder or SimMenu::addItem sets it. While it is null, traceUi
  // and menu open and close do nothing.
  SimApplication* owner = nullptr;
  platform::Object* parent = nullptr;  // the menu, view or window holding it
  bool hidden = false;
  // SimNode does not derive from platform::Object, so each caller passes itself to supply the
  // name.
  void traceUi(const platform::Object& self, const std::string& property, const std::string& value) const;
  // What every view's and menu item's setHidden does: remember it and show it.
  void setHiddenTraced(const platform::Object& self, bool value);
};

// A plain container view whose only state is what SimNode holds; redraw requests are ignored.
class SimView : public platform::View, public SimNode {
 public:
  using platform::View::View;
  void setHidden(bool value) override { setHiddenTraced(*this, value); }
  bool isHidden() const override { return hidden; }
  void setNeedsDisplay(bool) override {}

 private:
};

class SimTextField : public platform::TextField, public SimNode {
 public:
  // The builder passes editable as false for a "Label".
  SimTextField(std::string name, bool editable) : platform::TextField(std::move(name)), editable_(editable) {}
  void setHidden(bool value) override { setHiddenTraced(*this, value); }
  bool isHidden() const override { return hidden; }
  void setNeedsDisplay(bool) override {}
  std::string stringValue() const override { return text_; }
  void setStringValue(const std::string& text) override;
  bool becomeFirstResponder() override;

  bool editable() const { return editable_; }
  // Masks what is typed on a real screen; the trace still shows the text.
  bool isSecure() const { return secure_; }
  // Does not trace; the builder traces "secure" itself after calling it.
  void setSecure(bool secure) { secure_ = secure; }
  // Stands for the scripted user's typing. It bypasses setStringValue, so no trace line appears.
  void userType(const std::string& text) { text_ = text; }
  void setInitialText(const std::string& text) { text_ = text; }

 private:
  bool editable_;
  bool secure_ = false;
  std::string text_;
};

class SimButton : public platform::Button, public SimNode {
 public:
  SimButton(std::string name, bool checkBox, std::string title, std::int64_t tag)
      : platform::Button(std::move(name)), checkBox_(checkBox), title_(std::move(title)), tag_(tag) {}
  void setHidden(bool value) override { setHiddenTraced(*this, value); }
  bool isHidden() const override { return hidden; }
  void setNeedsDisplay(bool) override {}
  std::int64_t state() const override { return state_; }
  void setState(std::int64_t state) override;
  void setImage(const platform::ImageRef& image) override;
  std::int64_t tag() const override { return tag_; }

  bool isCheckBox() const { return checkBox_; }
  // Not traced. 0 becomes 1 and any other state becomes 0, so a mixed state such as -1 toggles to
  // 0.
  void userToggle() { state_ = state_ == 0 ? 1 : 0; }
  // Untraced; takes the value from the interface description.
  void setInitialState(std::int64_t state) { state_ = state; }

 private:
  bool checkBox_;
  std::string title_;
  std::int64_t tag_;
  std::int64_t state_ = 0;
};

class SimImageView : public platform::ImageView, public SimNode {
 public:
  using platform::ImageView::ImageView;
  void setHidden(bool value) override { setHiddenTraced(*this, value); }
  bool isHidden() const override { return hidden; }
  void setNeedsDisplay(bool) override {}
  void setImage(const platform::ImageRef& image) override;

 private:
};

// Items made by addItem have an empty name and tag 0. Items from a description carry the spec's
// name, title and tag.
class SimMenuItem : public platform::MenuItem, public SimNode {
 public:
  SimMenuItem(std::string name, std::string title, std::int64_t tag)
      : platform::MenuItem(std::move(name)), title_(std::move(title)), tag_(tag) {}
  std::string title() const override { return title_; }
  void setHidden(bool value) override { setHiddenTraced(*this, value); }
  bool isHidden() const override { return hidden; }
  void setImage(const platform::ImageRef& image) override;
  void setSubmenu(const std::shared_ptr<platform::Menu>& submenu) override;
  std::shared_ptr<platform::Menu> submenu() const override { return submenu_; }
  void setRepresentedObject(const std::optional<std::string>& object) override { represented_ = object; }
  std::optional<std::string> representedObject() const override { return represented_; }
  std::int64_t tag() const override { return tag_; }
  // Set by setImage; nullopt when never set or set to a null image.
  std::optional<std::string> imageName() const { return image_; }

 private:
  std::string title_;
  std::int64_t tag_;
  std::optional<std::string> image_;
  // Owns the submenu, which points back through its supermenuItem without owning this item.
  std::shared_ptr<platform::Menu> submenu_;
  std::optional<std::string> represented_;
};

class SimMenu : public platform::Menu, public SimNode {
 public:
  using platform::Menu::Menu;
  void cancelTracking() override;
  std::shared_ptr<platform::MenuItem> addItem(const std::string& title, const std::string& action,
                                              const std::string& keyEquivalent) override;
  // Returns a copy of the list; the items themselves are shared, not copied.
  std::vector<std::shared_ptr<platform::MenuItem>> items() const override { return items_; }

  // Unlike addItem, sets neither owner nor parent on the item; the builder does that before
  // appending.
  void appendItem(const std::shared_ptr<platform::MenuItem>& item) { items_.push_back(item); }
  bool isOpen() const { return open_; }
  void open();
  SimMenuItem* supermenuItem = nullptr;  // set while this menu is some item's submenu

 private:
  std::vector<std::shared_ptr<platform::MenuItem>> items_;
  // Changed only by open() and cancelTracking(), which keep it in step with the application's
  // open-menu slot.
  bool open_ = false;
};

// Used for both "Window" and "Panel" descriptions, and starts not visible.
class SimWindow : public platform::Panel, public SimNode {
 public:
  using platform::Panel::Panel;
  void makeKeyAndOrderFront(platform::Sender sender) override;
  void orderOut(platform::Sender sender) override;
  bool isVisible() const override { return visible_; }
  void setLevel(std::int64_t level) override;
  // Not owned; the window only stores it for delegate() to return.
  void setDelegate(platform::Controller* delegate) override { delegate_ = delegate; }
  bool makeFirstResponder(platform::View* view) override;
  platform::Controller* delegate() const { return delegate_; }
  // Hides the window without tracing and without telling the delegate.
  void userClose() { visible_ = false; }

 private:
  bool visible_ = false;
  platform::Controller* delegate_ = nullptr;
};

class SimImage : public platform::Image {
 public:
  explicit SimImage(std::string name) : name_(std::move(name)) {}
  const std::string& imageName() const override { return name_; }

 private:
  std::string name_;
};

// The text an image shows in the trace: its name, or none.
std::string imageText(const platform::ImageRef& image);

class SimStatusItem;

// Keeps a reference to its item, through which it reaches the application's trace and machine and
// the item's menu.
class SimStatusBarButton : public platform::StatusBarButton {
 public:
  explicit SimStatusBarButton(SimStatusItem& item) : item_(item) {}
  void setImage(const platform::ImageRef& image) override;
  void setToolTip(const std::string& text) override;
  void setHighlighted(bool) override {}
  platform::Point mouseLocationOutsideOfEventStream() const override;
  // Fixed at the origin, 20 by 22; mouseLocationOutsideOfEventStream picks its points against it.
  platform::Rect frame() const override { return platform::Rect{0, 0, 20, 22}; }
  std::int64_t state() const override;
  void performClick(platform::Sender sender) override;
  std::optional<std::string> imageName() const { return image_; }

 private:
  SimStatusItem& item_;
  std::optional<std::string> image_;
};

class SimStatusItem : public platform::StatusItem {
 public:
  // owner_ is declared before button_, so it is initialized first; the button only stores the item
  // reference when constructed.
  explicit SimStatusItem(SimApplication& owner) : owner_(owner), button_(*this) {}
  void setMenu(const std::shared_ptr<platform::Menu>& menu) override;
  std::shared_ptr<platform::Menu> menu() const override { return menu_; }
  // Points into this item and stays valid as long as the item lives.
  platform::StatusBarButton* button() override { return &button_; }
  SimApplication& owner() const { return owner_; }

 private:
  SimApplication& owner_;
  // May be any platform::Menu. Opening, state and the close on swapping act only when it is a
  // SimMenu.
  std::shared_ptr<platform::Menu> menu_;
  SimStatusBarButton button_;
};

class SimAlert : public platform::Alert {
 public:
  explicit SimAlert(SimApplication& owner) : owner_(owner) {}
  void setMessageText(const std::string& text) override { message_ = text; }
  void setInformativeText(const std::string& text) override { informative_ = text; }
  void addButtonWithTitle(const std::string& title) override { buttons_.push_back(title); }
  // Stored and handed back through accessory(); runModal does not trace it.
  void setAccessoryView(const std::shared_ptr<platform::View>& view) override { accessory_ = view; }
  void setTitlebarAppearsTransparent(bool transparent) override { transparent_ = transparent; }
  bool makeFirstResponder(platform::View* view) override;
  std::int64_t runModal() override;

  const std::vector<std::string>& buttons() const { return buttons_; }
  const std::shared_ptr<platform::View>& accessory() const { return accessory_; }
  bool titlebarTransparent() const { return transparent_; }
  // The scripted user presses a button (on the program's thread).
  void press(std::size_t index);

 private:
  SimApplication& owner_;
  std::string message_;
  std::string informative_;
  std::vector<std::string> buttons_;
  std::shared_ptr<platform::View> accessory_;
  bool transparent_ = false;
  // Points at the WaitFrame on runModal's stack while that call runs, and is null otherwise; press
  // checks it before answering.
  struct WaitFrame* frame_ = nullptr;
  // kAlertFirstButtonReturn plus the pressed index; 0 until a button is first pressed.
  std::int64_t response_ = 0;
};

// Builds a program's interface objects from its description.
class SimInterfaceBuilder : public platform::InterfaceBuilder {
 public:
  // Kept as a reference and set as every built node's owner, so the application must outlive the
  // objects this builder makes.
  explicit SimInterfaceBuilder(SimApplication& owner) : owner_(owner) {}
  std::shared_ptr<platform::Object> makeObject(const platform::ObjectSpec& spec,
                                               const std::shared_ptr<platform::Object>& parent) override;

 private:
  SimApplication& owner_;
};

}  // namespace sim
