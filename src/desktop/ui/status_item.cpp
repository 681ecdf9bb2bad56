#include "desktop/ui/status_item.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>

#include "desktop/ui/images.h"
#include "desktop/ui/menus.h"
#include "desktop/ui/ui_context.h"

namespace desktop::ui {
namespace {

constexpr int kFallbackSize = 28;
constexpr int kFallbackMargin = 4;
// How often a tray-less desktop is asked again whether a tray came (a panel
// started after the program at login).
constexpr int kTrayWatchMilliseconds = 2000;
constexpr qint64 kGeometryKeptMilliseconds = 1000;

}  // namespace

FallbackIconWindow::FallbackIconWindow(DesktopStatusItem& owner) : owner_(owner) {
  setObjectName(QStringLiteral("statusItemWindow"));
  setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFixedSize(kFallbackSize, kFallbackSize);
  setAlignment(Qt::AlignCenter);
  setWindowTitle(QStringLiteral("Calmora pro status"));
}

void FallbackIconWindow::placeAtTopRight() {
  QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  const QRect area = screen->availableGeometry();
  move(area.right() - kFallbackSize - kFallbackMargin + 1, area.top() + kFallbackMargin);
}

void FallbackIconWindow::mousePressEvent(QMouseEvent* event) {
  event->accept();
  owner_.clicked();
}

void DesktopStatusBarButton::setImage(const platform::ImageRef& image) {
  image_ = image;
  item_.showIcon(iconOf(image));
}

void DesktopStatusBarButton::setToolTip(const std::string& text) { item_.showToolTip(QString::fromStdString(text)); }

platform::Point DesktopStatusBarButton::mouseLocationOutsideOfEventStream() const {
  const QRect geometry = item_.iconGeometry();
  const QPoint pointer = QCursor::pos();
  return platform::Point{static_cast<double>(pointer.x() - geometry.x()), static_cast<double>(pointer.y() - geometry.y())};
}

platform::Rect DesktopStatusBarButton::frame() const {
  // Unknown geometry (a tray over D-Bus) gives an empty frame: no hover there,
  // a click still opens the menu.
  const QRect geometry = item_.iconGeometry();
  if (!geometry.isValid()) return platform::Rect{};
  return platform::Rect{0, 0, static_cast<double>(geometry.width()), static_cast<double>(geometry.height())};
}

std::int64_t DesktopStatusBarButton::state() const { return item_.menuOpen() ? 1 : 0; }

void DesktopStatusBarButton::performClick(platform::Sender) { item_.openMenu(); }

DesktopStatusItem::DesktopStatusItem(UiContext& context, double) : context_(context), button_(*this) {
  toolTip_ = QStringLiteral("Calmora pro");
  useTrayIfThere();
  if (!tray_) {
    context_.log("no system tray on this desktop: the status item is a small window at the top right of the screen");
    fallback_ = std::make_unique<FallbackIconWindow>(*this);
    fallback_->placeAtTopRight();
    fallback_->show();
    trayWatch_.setInterval(kTrayWatchMilliseconds);
    QObject::connect(&trayWatch_, &QTimer::timeout, [this] {
      useTrayIfThere();
      if (!tray_) return;
      trayWatch_.stop();
      fallback_.reset();
      geometryAge_.invalidate();
      context_.log("a system tray appeared: the status item moved into it");
    });
    trayWatch_.start();
  }
}

DesktopStatusItem::~DesktopStatusItem() = default;

void DesktopStatusItem::useTrayIfThere() {
  if (tray_ || !QSystemTrayIcon::isSystemTrayAvailable()) return;
  tray_ = std::make_unique<QSystemTrayIcon>();
  tray_->setIcon(icon_);
  tray_->setToolTip(toolTip_);
  // Left click (Trigger), right click (Context) and middle click all open our
  // own menu: no context menu is given to the tray, since a tray that shows
  // menus over D-Bus could not hold the password field.
  QObject::connect(tray_.get(), &QSystemTrayIcon::activated, [this](QSystemTrayIcon::ActivationReason reason) {
    if (reason != QSystemTrayIcon::DoubleClick) clicked();
  });
  // A tray icon shows only with an image: until the program sets one it waits.
  if (!icon_.isNull()) tray_->show();
}

void DesktopStatusItem::setMenu(const std::shared_ptr<platform::Menu>& menu) {
  // Swapping the menu ends a person's tracking of the old one.
  if (menu_ && menu_ != menu) menu_->cancelTracking();
  menu_ = menu;
}

QRect DesktopStatusItem::iconGeometry() const {
  // Asking a tray where the icon is costs a round trip to the display server,
  // and the hover asks ten times a second: a docked icon rarely moves, so the
  // answer is kept for a moment.
  if (geometryAge_.isValid() && geometryAge_.elapsed() < kGeometryKeptMilliseconds) return geometry_;
  if (tray_) {
    geometry_ = tray_->geometry();
  } else if (fallback_) {
    geometry_ = QRect(fallback_->mapToGlobal(QPoint(0, 0)), fallback_->size());
  } else {
    geometry_ = QRect();
  }
  geometryAge_.start();
  return geometry_;
}

void DesktopStatusItem::showIcon(const QIcon& icon) {
  icon_ = icon;
  if (tray_) {
    tray_->setIcon(icon);
    if (!icon.isNull() && !tray_->isVisible()) tray_->show();
  }
  if (fallback_) fallback_->setPixmap(icon.pixmap(kFallbackSize - 6, kFallbackSize - 6));
}

void DesktopStatusItem::showToolTip(const QString& text) {
  toolTip_ = text;
  if (tray_) tray_->setToolTip(text);
  if (fallback_) fallback_->setToolTip(text);
}

void DesktopStatusItem::clicked() {
  // Nothing of the program is reachable while an alert runs.
  if (context_.alertRunning()) return;
  if (menuOpen()) {
    menu_->cancelTracking();
    return;
  }
  openMenu();
}

void DesktopStatusItem::openMenu() {
  auto* menu = dynamic_cast<DesktopMenu*>(menu_.get());
  if (menu == nullptr || menu->isOpen() || context_.alertRunning()) return;
  const QRect geometry = iconGeometry();
  // Below the icon where it is known (the menu keeps itself on the screen),
  // else where the pointer is.
  menu->popupAt(geometry.isValid() ? QPoint(geometry.left(), geometry.bottom() + 1) : QCursor::pos());
}

bool DesktopStatusItem::menuOpen() const {
  auto* menu = dynamic_cast<DesktopMenu*>(menu_.get());
  return menu != nullptr && menu->isOpen();
}

std::shared_ptr<platform::StatusItem> DesktopStatusBar::statusItemWithLength(double length) {
  return std::make_shared<DesktopStatusItem>(context_, length);
}

}  // namespace desktop::ui
