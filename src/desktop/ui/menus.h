// Menus on Qt Widgets. The status item's menus are our own popups, so they can
// hold the description's views (a password field and a button) under any tray.
// While one is open the program is in the event-tracking run-loop mode.
#pragma once

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QPoint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "desktop/ui/widget_node.h"
#include "platform/ui.h"

namespace desktop::ui {

class UiContext;
class DesktopTextField;

class DesktopMenuItem : public platform::MenuItem {
 public:
  DesktopMenuItem(std::string name, const std::string& title, std::int64_t tag, QAction* action);
  ~DesktopMenuItem() override;
  std::string title() const override;
  void setHidden(bool hidden) override;
  bool isHidden() const override;
  void setImage(const platform::ImageRef& image) override;
  void setSubmenu(const std::shared_ptr<platform::Menu>& submenu) override;
  std::shared_ptr<platform::Menu> submenu() const override { return submenu_; }
  void setRepresentedObject(const std::optional<std::string>& object) override { represented_ = object; }
  std::optional<std::string> representedObject() const override { return represented_; }
  std::int64_t tag() const override { return tag_; }

  QAction* action() const { return action_.data(); }
  // An item that sends nothing and opens nothing is shown greyed, as on every desktop.
  void refreshEnabled();

 private:
  QPointer<QAction> action_;
  std::int64_t tag_;
  std::shared_ptr<platform::Menu> submenu_;
  std::optional<std::string> represented_;
};

// A check box standing in a menu: a checkable menu entry.
class DesktopMenuCheckBox : public platform::Button {
 public:
  DesktopMenuCheckBox(std::string name, const std::string& title, std::int64_t tag, QAction* action);
  ~DesktopMenuCheckBox() override;
  void setHidden(bool hidden) override;
  bool isHidden() const override;
  void setNeedsDisplay(bool) override {}
  std::int64_t state() const override;
  void setState(std::int64_t state) override;
  void setImage(const platform::ImageRef& image) override;
  std::int64_t tag() const override { return tag_; }
  QAction* action() const { return action_.data(); }

 private:
  QPointer<QAction> action_;
  std::int64_t tag_;
};

class DesktopMenu : public platform::Menu {
 public:
  DesktopMenu(std::string name, UiContext& context);
  ~DesktopMenu() override;
  void cancelTracking() override;
  std::shared_ptr<platform::MenuItem> addItem(const std::string& title, const std::string& action,
                                              const std::string& keyEquivalent) override;
  std::vector<std::shared_ptr<platform::MenuItem>> items() const override { return items_; }

  QMenu* menu() const { return menu_.data(); }
  // Places what the description puts in this menu.
  void appendItem(const std::shared_ptr<DesktopMenuItem>& item);
  void appendCheckBox(DesktopMenuCheckBox& checkBox);
  void appendView(WidgetNode& view, platform::Object& object);

  // Opens the menu as the status item's menu, its top-left corner at a point of the screen.
  void popupAt(const QPoint& topLeft);
  bool isOpen() const { return tracking_; }

 private:
  void menuShown();
  void menuHidden();
  void endTracking();
  bool pressDefaultButton();

  UiContext& context_;
  QPointer<QMenu> menu_;
  std::vector<std::shared_ptr<platform::MenuItem>> items_;
  std::vector<DesktopTextField*> fields_;
  QPointer<QAbstractButton> defaultButton_;
  bool tracking_ = false;
};

}  // namespace desktop::ui
