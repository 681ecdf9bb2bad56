// Windows and panels on Qt Widgets. A person's close tells the window's
// delegate; Escape presses the Cancel button where there is one.
#pragma once

#include <QWidget>
#include <memory>
#include <string>

#include "desktop/ui/views.h"
#include "platform/ui.h"

namespace desktop::ui {

class DesktopWindow;

class WindowWidget : public QWidget {
 public:
  explicit WindowWidget(DesktopWindow& owner) : owner_(owner) {}

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  DesktopWindow& owner_;
};

class DesktopWindow : public platform::Panel, public WidgetNode, public ViewHolder {
 public:
  DesktopWindow(std::string name, const std::string& title, bool panel);
  void makeKeyAndOrderFront(platform::Sender sender) override;
  void orderOut(platform::Sender sender) override;
  bool isVisible() const override;
  void setLevel(std::int64_t level) override;
  void setDelegate(platform::Controller* delegate) override { delegate_ = delegate; }
  bool makeFirstResponder(platform::View* view) override;
  Column& column() override { return column_; }

  std::int64_t level() const { return level_; }
  void closedByPerson();
  void escapePressed();

 private:
  Column column_;
  platform::Controller* delegate_ = nullptr;
  std::int64_t level_ = 0;
};

}  // namespace desktop::ui
