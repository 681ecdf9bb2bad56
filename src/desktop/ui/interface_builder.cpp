/*
 * Turns each object spec into a Qt-backed platform object and places it under its parent, or
 * returns null when the class cannot stand there. Menus, windows and panels stand only at the top
 * level, and menu items need a menu parent. A check box becomes a checkable entry in a menu and a
 * widget elsewhere. Other widgets go into a menu as embedded entries or into a view holder's
 * column. Return in an editable field presses the holder's first push button.
 */
#include "desktop/ui/interface_builder.h"

#include <QPushButton>

#include "desktop/ui/menus.h"
#include "desktop/ui/ui_context.h"
#include "desktop/ui/views.h"
#include "desktop/ui/windows.h"

namespace desktop::ui {
namespace {

bool isTopLevelClass(const std::string& className) {
  return className == "Menu" || className == "Window" || className == "Panel";
}

// A view, control or image view as a widget (not yet placed).
std::shared_ptr<platform::Object> makeWidgetObject(const platform::ObjectSpec& spec) {
  if (spec.className == "TextField" || spec.className == "Label") {
    const bool editable = spec.className == "TextField";
    // Only an editable field can be secure. A Label with the secure flag stays plain.
    auto field = std::make_shared<DesktopTextField>(spec.name, editable, editable && spec.secure);
    field->setStringValue(spec.text);
    field->setPlaceholder(spec.placeholder);
    return field;
  }
  if (spec.className == "Button" || spec.className == "CheckBox") {
    auto button = std::make_shared<DesktopButton>(spec.name, spec.className == "CheckBox", spec.title, spec.tag);
    button->setState(spec.state);
    return button;
  }
  if (spec.className == "ImageView") return std::make_shared<DesktopImageView>(spec.name);
  if (spec.className == "View") return std::make_shared<DesktopView>(spec.name);
  // An unknown class name yields null, which makeObject then returns.
  return nullptr;
}

// Return in a field of a view or window presses that holder's first push button.
void connectReturn(platform::Object& object, Column& column) {
  if (auto* field = dynamic_cast<DesktopTextField*>(&object); field != nullptr && field->isEditable()) {
    // The handler holds the column by reference. It returns false, leaving Return unhandled, when
    // there is no visible default button.
    field->setReturnHandler([&column] {
      QPushButton* button = column.defaultButton();
      if (button == nullptr || !button->isVisible()) return false;
      button->click();
      return true;
    });
  }
}

void placeInHolder(platform::Object& object, WidgetNode& node, ViewHolder& holder) {
  auto* button = dynamic_cast<DesktopButton*>(&object);
  // Push buttons join the column's button row. Check boxes and everything else stand one under the
  // other.
  if (button != nullptr && !button->isCheckBox()) {
    holder.column().addPushButton(static_cast<QPushButton*>(button->button()));
  } else {
    holder.column().add(node.widget());
  }
  connectReturn(object, holder.column());
}

}  // namespace

std::shared_ptr<platform::Object> WidgetsInterfaceBuilder::makeObject(const platform::ObjectSpec& spec,
                                                                      const std::shared_ptr<platform::Object>& parent) {
  if (isTopLevelClass(spec.className)) {
    // A top-level class that has a parent is refused.
    if (parent) return nullptr;  // menus and windows stand at the top level
    if (spec.className == "Menu") return std::make_shared<DesktopMenu>(spec.name, context_);
    return std::make_shared<DesktopWindow>(spec.name, spec.title, spec.className == "Panel");
  }

  auto* menu = dynamic_cast<DesktopMenu*>(parent.get());
  if (spec.className == "MenuItem") {
    if (menu == nullptr) return nullptr;  // a menu item belongs in a menu
    // The QAction is parented to the menu's QMenu, and the item's destructor deletes it.
    auto item = std::make_shared<DesktopMenuItem>(spec.name, spec.title, spec.tag, new QAction(menu->menu()));
    if (spec.representedObject) item->setRepresentedObject(spec.representedObject);
    item->setHidden(spec.hidden);
    menu->appendItem(item);
    return item;
  }
  // This applies only when the parent is a menu. Elsewhere CheckBox falls through to a widget
  // button.
  if (menu != nullptr && spec.className == "CheckBox") {
    auto box = std::make_shared<DesktopMenuCheckBox>(spec.name, spec.title, spec.tag, new QAction(menu->menu()));
    box->setState(spec.state);
    box->setHidden(spec.hidden);
    menu->appendCheckBox(*box);
    return box;
  }

  auto object = makeWidgetObject(spec);
  if (!object) return nullptr;
  auto* node = dynamic_cast<WidgetNode*>(object.get());
  if (menu != nullptr) {
    menu->appendView(*node, *object);
  } else if (auto* holder = dynamic_cast<ViewHolder*>(parent.get())) {
    placeInHolder(*object, *node, *holder);
  } else if (parent) {
    // A parent that is neither a menu nor a view holder cannot hold widgets.
    return nullptr;  // nothing stands in a menu item, a control or an image view
  }
  // Hidden is applied after placing, so it holds over any visibility the placement set.
  if (spec.hidden) {
    if (auto view = std::dynamic_pointer_cast<platform::View>(object)) view->setHidden(true);
  }
  return object;
}

}  // namespace desktop::ui
