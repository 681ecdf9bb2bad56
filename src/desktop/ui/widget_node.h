// What every interface object that shows as a widget has in common: the widget
// it owns and, while it sits in a menu, the menu entry that shows it.
#pragma once

#include <QAction>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace desktop::ui {

class WidgetNode {
 public:
  explicit WidgetNode(QWidget* widget) : widget_(widget) {}
  virtual ~WidgetNode();
  WidgetNode(const WidgetNode&) = delete;
  WidgetNode& operator=(const WidgetNode&) = delete;

  QWidget* widget() const { return widget_.data(); }
  // The entry of a menu the widget is shown in (a QWidgetAction), if any.
  void setMenuAction(QAction* action) { menuAction_ = action; }
  QAction* menuAction() const { return menuAction_.data(); }

 protected:
  void applyHidden(bool hidden);
  bool hiddenNow() const { return hidden_; }

 private:
  QPointer<QWidget> widget_;
  QPointer<QAction> menuAction_;
  bool hidden_ = false;
};

}  // namespace desktop::ui
