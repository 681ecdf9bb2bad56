// The status item: a tray icon where the desktop has a tray, otherwise a small
// frameless window at the top right of the screen. A click opens its menu (our
// own popup, so it can hold a password field under any tray); the pointer
// position and the icon's frame serve the hover where the geometry is known.
#pragma once

#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QRect>
#include <QSystemTrayIcon>
#include <QTimer>
#include <memory>
#include <string>

#include "platform/ui.h"

namespace desktop::ui {

class UiContext;
class DesktopStatusItem;

// Stands in for the tray where there is none.
class FallbackIconWindow : public QLabel {
 public:
  explicit FallbackIconWindow(DesktopStatusItem& owner);
  void placeAtTopRight();

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  DesktopStatusItem& owner_;
};

class DesktopStatusBarButton : public platform::StatusBarButton {
 public:
  explicit DesktopStatusBarButton(DesktopStatusItem& item) : item_(item) {}
  void setImage(const platform::ImageRef& image) override;
  void setToolTip(const std::string& text) override;
  void setHighlighted(bool) override {}
  platform::Point mouseLocationOutsideOfEventStream() const override;
  platform::Rect frame() const override;
  std::int64_t state() const override;
  void performClick(platform::Sender sender) override;

  const platform::ImageRef& image() const { return image_; }

 private:
  DesktopStatusItem& item_;
  platform::ImageRef image_;
};

class DesktopStatusItem : public platform::StatusItem {
 public:
  DesktopStatusItem(UiContext& context, double length);
  ~DesktopStatusItem() override;
  void setMenu(const std::shared_ptr<platform::Menu>& menu) override;
  std::shared_ptr<platform::Menu> menu() const override { return menu_; }
  platform::StatusBarButton* button() override { return &button_; }

  // The icon's place on the screen; empty where the tray does not tell it.
  QRect iconGeometry() const;
  void showIcon(const QIcon& icon);
  void showToolTip(const QString& text);
  // A person's click on the icon: opens the menu, or closes it when open.
  void clicked();
  void openMenu();
  bool menuOpen() const;
  bool usesTray() const { return tray_ != nullptr; }

 private:
  void useTrayIfThere();

  UiContext& context_;
  std::shared_ptr<platform::Menu> menu_;
  DesktopStatusBarButton button_;
  QIcon icon_;
  QString toolTip_;
  std::unique_ptr<QSystemTrayIcon> tray_;
  std::unique_ptr<FallbackIconWindow> fallback_;
  QTimer trayWatch_;
  mutable QRect geometry_;
  mutable QElapsedTimer geometryAge_;
};

class DesktopStatusBar : public platform::StatusBar {
 public:
  explicit DesktopStatusBar(UiContext& context) : context_(context) {}
  std::shared_ptr<platform::StatusItem> statusItemWithLength(double length) override;

 private:
  UiContext& context_;
};

}  // namespace desktop::ui
