/*
 * Implements the simulated interface objects: setters store their value and report it through the
 * owning SimApplication's trace, and named nodes appear as "ui <name> <property> <value>". Menus
 * share the application's single open-menu slot. Opening one cancels the other, and closing one
 * schedules the delegate's menuDidClose on the program's thread. SimAlert::runModal traces the
 * alert, ends menu tracking, then serves a modal-panel run loop frame until press marks it done.
 * SimInterfaceBuilder turns description class names into these types, sets their owner and parent,
 * and rejects placements a menu hierarchy forbids.
 */
#include "sim/sim_ui.h"

#include "platform/controller.h"
#include "sim/machine.h"
#include "sim/process.h"
#include "sim/sim_application.h"
#include "sim/trace.h"

namespace sim {

// For a field named "user", setStringValue("bob") traces "ui user text" followed by the quoted
// text. An empty value drops the trailing space, as focus does with "ui user focus".
void SimNode::traceUi(const platform::Object& self, const std::string& property, const std::string& value) const {
  // Objects made at run time have no name a person could refer to; they are not traced.
  if (owner == nullptr || self.name().empty()) return;
  owner->trace("ui " + self.name() + " " + property + (value.empty() ? "" : " " + value));
}

void SimNode::setHiddenTraced(const platform::Object& self, bool value) {
  hidden = value;
  traceUi(self, "hidden", value ? "1" : "0");
}

std::string imageText(const platform::ImageRef& image) { return image ? quoted(image->imageName()) : "none"; }

// Only program calls reach the trace: userType and setInitialText change the same text without
// tracing.
void SimTextField::setStringValue(const std::string& text) {
  text_ = text;
  traceUi(*this, "text", quoted(text));
}

// Every field accepts focus, so the result is always true.
bool SimTextField::becomeFirstResponder() {
  traceUi(*this, "focus", "");
  return true;
}

void SimButton::setState(std::int64_t state) {
  state_ = state;
  traceUi(*this, "state", std::to_string(state));
}

// The button and the image view keep no image; the change shows only in the trace.
void SimButton::setImage(const platform::ImageRef& image) { traceUi(*this, "image", imageText(image)); }

void SimImageView::setImage(const platform::ImageRef& image) { traceUi(*this, "image", imageText(image)); }

// Unlike buttons and image views, the item keeps the image name so imageName() can report it; a
// null image clears it.
void SimMenuItem::setImage(const platform::ImageRef& image) {
  image_ = image ? std::optional<std::string>(image->imageName()) : std::nullopt;
  traceUi(*this, "image", imageText(image));
}

// Clearing the old submenu's back link first means a menu moved between items points only at its
// latest item. Submenus that are not SimMenu get no back link.
void SimMenuItem::setSubmenu(const std::shared_ptr<platform::Menu>& submenu) {
  if (auto* old = dynamic_cast<SimMenu*>(submenu_.get())) old->supermenuItem = nullptr;
  submenu_ = submenu;
  if (auto* menu = dynamic_cast<SimMenu*>(submenu.get())) menu->supermenuItem = this;
}

void SimMenu::cancelTracking() {
  // Returning while closed makes repeated cancels trace and notify only once.
  if (!open_) return;
  open_ = false;
  if (owner == nullptr) return;
  if (owner->openMenu() == this) owner->setOpenMenu(nullptr);
  owner->trace("menu-close " + name());
  // Told on the program's own thread, after whatever closed the menu, as the
  // end of a menu's tracking is.
  if (platform::Controller* listener = delegate()) owner->schedule(0, [listener, this] { listener->menuDidClose(this); });
}

void SimMenu::open() {
  if (open_ || owner == nullptr) return;
  // Cancelling the previous menu first keeps the single open-menu slot consistent and gives that
  // menu its own close trace and delegate call.
  if (SimMenu* other = owner->openMenu()) other->cancelTracking();
  open_ = true;
  owner->setOpenMenu(this);
  owner->trace("menu-open " + name());
}

// The key equivalent is ignored. The new item has an empty name and tag 0, so its own changes are
// never traced.
std::shared_ptr<platform::MenuItem> SimMenu::addItem(const std::string& title, const std::string& action,
                                                     const std::string&) {
  auto item = std::make_shared<SimMenuItem>("", title, 0);
  item->owner = owner;
  item->parent = this;
  item->setAction(action);
  items_.push_back(item);
  return item;
}

void SimWindow::makeKeyAndOrderFront(platform::Sender) {
  visible_ = true;
  traceUi(*this, "front", "");
}

void SimWindow::orderOut(platform::Sender) {
  visible_ = false;
  traceUi(*this, "out", "");
}

void SimWindow::setLevel(std::int64_t level) { traceUi(*this, "level", std::to_string(level)); }

// Text fields take focus through becomeFirstResponder, which traces it. Any other non-null view
// succeeds silently, and null fails.
bool SimWindow::makeFirstResponder(platform::View* view) {
  if (auto* field = dynamic_cast<SimTextField*>(view)) return field->becomeFirstResponder();
  return view != nullptr;
}

void SimStatusBarButton::setImage(const platform::ImageRef& image) {
  image_ = image ? std::optional<std::string>(image->imageName()) : std::nullopt;
  // Traced as "icon" rather than under "ui", whatever the button's name.
  item_.owner().trace("icon " + (image ? quoted(image->imageName()) : std::string("none")));
}

void SimStatusBarButton::setToolTip(const std::string& text) { item_.owner().trace("ui statusItem toolTip " + quoted(text)); }

platform::Point SimStatusBarButton::mouseLocationOutsideOfEventStream() const {
  // The pointer over the middle of the button, or far away from it.
  if (item_.owner().machine().pointerOnStatusItem()) return platform::Point{10, 11};
  // Both points are judged against the fixed 20 by 22 frame(): (10, 11) lies inside it, and (-400,
  // 300) lies outside.
  return platform::Point{-400, 300};
}

std::int64_t SimStatusBarButton::state() const {
  auto* menu = dynamic_cast<SimMenu*>(item_.menu().get());
  // Reads 1 only while the item's menu is a SimMenu that is open.
  return menu != nullptr && menu->isOpen() ? 1 : 0;
}

void SimStatusBarButton::performClick(platform::Sender) {
  // A click only opens; clicking again while open does nothing, since open() returns early.
  if (auto* menu = dynamic_cast<SimMenu*>(item_.menu().get())) menu->open();
}

void SimStatusItem::setMenu(const std::shared_ptr<platform::Menu>& menu) {
  // Swapping the menu of an open status item ends the tracking of the old one.
  if (auto* old = dynamic_cast<SimMenu*>(menu_.get()); old != nullptr && old != menu.get()) old->cancelTracking();
  menu_ = menu;
  owner_.trace("menu " + (menu ? menu->name() : std::string("none")));
}

bool SimAlert::makeFirstResponder(platform::View* view) {
  if (auto* field = dynamic_cast<SimTextField*>(view)) return field->becomeFirstResponder();
  return view != nullptr;
}

std::int64_t SimAlert::runModal() {
  // With no buttons added the alert gets a single "OK", so press(0) always has an answer.
  if (buttons_.empty()) buttons_.push_back("OK");
  std::string event = "alert " + quoted(message_) + " " + quoted(informative_);
  // Appended in two steps: GCC 12 at -O3 takes `" " + quoted(…)` (an insert
  // at the front of a temporary) for an overlapping copy (-Wrestrict).
  for (const auto& title : buttons_) {
    event += ' ';
    event += quoted(title);
  }
  owner_.trace(event);
  // A modal alert ends any menu tracking.
  if (SimMenu* menu = owner_.openMenu()) menu->cancelTracking();

  // The frame lives on this stack, and frame_ points to it only while serve runs.
  WaitFrame frame;
  frame.mode = platform::kModalPanelRunLoopMode;
  frame_ = &frame;
  owner_.runningAlerts().push_back(this);
  // The guard resets frame_ and pops the alerts stack even if serve throws. pop_back assumes
  // nested alerts finish innermost first.
  struct Pop {
    SimAlert& alert;
    ~Pop() {
      alert.frame_ = nullptr;
      alert.owner_.runningAlerts().pop_back();
    }
  } pop{*this};
  owner_.serve(frame);
  return response_;
}

void SimAlert::press(std::size_t index) {
  // Ignored when no modal run is active or the index is past the buttons. Example: pressing index
  // 1 of "OK", "Cancel" traces the quoted "Cancel" and makes runModal return
  // kAlertFirstButtonReturn + 1.
  if (frame_ == nullptr || index >= buttons_.size()) return;
  owner_.trace("answer " + quoted(buttons_[index]));
  response_ = platform::kAlertFirstButtonReturn + static_cast<std::int64_t>(index);
  frame_->done = true;
}

std::shared_ptr<platform::Object> SimInterfaceBuilder::makeObject(const platform::ObjectSpec& spec,
                                                                  const std::shared_ptr<platform::Object>& parent) {
  std::shared_ptr<platform::Object> object;
  SimNode* node = nullptr;
  if (spec.className == "Menu") {
    auto menu = std::make_shared<SimMenu>(spec.name);
    node = menu.get();
    object = menu;
  } else if (spec.className == "MenuItem") {
    auto item = std::make_shared<SimMenuItem>(spec.name, spec.title, spec.tag);
    if (spec.representedObject) item->setRepresentedObject(spec.representedObject);
    node = item.get();
    object = item;
  } else if (spec.className == "TextField" || spec.className == "Label") {
    auto field = std::make_shared<SimTextField>(spec.name, spec.className == "TextField");
    field->setInitialText(spec.text);
    node = field.get();
    object = field;
  } else if (spec.className == "Button" || spec.className == "CheckBox") {
    auto button = std::make_shared<SimButton>(spec.name, spec.className == "CheckBox", spec.title, spec.tag);
    button->setInitialState(spec.state);
    node = button.get();
    object = button;
  } else if (spec.className == "ImageView") {
    auto view = std::make_shared<SimImageView>(spec.name);
    node = view.get();
    object = view;
  } else if (spec.className == "View") {
    auto view = std::make_shared<SimView>(spec.name);
    node = view.get();
    object = view;
  } else if (spec.className == "Window" || spec.className == "Panel") {
    auto window = std::make_shared<SimWindow>(spec.name);
    node = window.get();
    object = window;
  }
  // Unknown class names yield nullptr. Every branch that sets object also sets node, so node is
  // non-null below.
  if (!object) return nullptr;
  node->owner = &owner_;
  node->parent = parent.get();
  node->hidden = spec.hidden;
  if (auto* field = dynamic_cast<SimTextField*>(node); field != nullptr && spec.secure) {
    field->setSecure(true);
    // Traced here because setSecure itself does not trace.
    node->traceUi(*field, "secure", "1");
  }

  // The object is already built, wired and possibly traced before these checks reject it. Under a
  // SimMenu, items are appended and views are accepted without being added. Nothing is accepted
  // under a menu item, and a menu item needs a menu parent.
  if (parent) {
    const bool isWindow = spec.className == "Window" || spec.className == "Panel" || spec.className == "Menu";
    if (isWindow) return nullptr;  // menus and windows stand at the top level
    if (auto* menu = dynamic_cast<SimMenu*>(parent.get())) {
      if (auto item = std::dynamic_pointer_cast<platform::MenuItem>(object)) {
        menu->appendItem(item);
      } else if (!std::dynamic_pointer_cast<platform::View>(object)) {
        return nullptr;
      }
    } else if (dynamic_cast<platform::MenuItem*>(parent.get()) != nullptr) {
      return nullptr;
    } else if (spec.className == "MenuItem") {
      return nullptr;  // a menu item belongs in a menu
    }
  } else if (spec.className == "MenuItem") {
    return nullptr;
  }
  return object;
}

}  // namespace sim
