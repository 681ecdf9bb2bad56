/*
 * Backs windows and panels with a WindowWidget that reports closing and Escape to its
 * DesktopWindow owner. The owner shows, raises and focuses the widget, centres it on the primary
 * screen the first time it shows, maps a level to the stays-on-top flag and tells its delegate
 * when the window closes. Escape clicks the column's cancel button when there is one, else closes
 * the window, and that close runs through closeEvent to the delegate.
 */
#include "desktop/ui/windows.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

#include "platform/controller.h"

namespace desktop::ui {

void WindowWidget::closeEvent(QCloseEvent* event) {
  // Any close() reaches here, including the one from escapePressed; orderOut only hides, so it
  // sends no close event and does not notify the delegate.
  owner_.closedByPerson();
  event->accept();
}

void WindowWidget::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    owner_.escapePressed();
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

DesktopWindow::DesktopWindow(std::string name, const std::string& title, bool panel)
    : platform::Panel(std::move(name)), WidgetNode(new WindowWidget(*this)), column_(widget()) {
  widget()->setObjectName(QString::fromStdString(this->name()));
  widget()->setWindowTitle(QString::fromStdString(title));
  // A panel is a small utility window; a window is an ordinary one.
  widget()->setWindowFlag(panel ? Qt::Dialog : Qt::Window, true);
}

void DesktopWindow::makeKeyAndOrderFront(platform::Sender) {
  QWidget* window = widget();
  if (window == nullptr) return;
  if (!window->isVisible()) {
    window->adjustSize();
    // Centred on the screen the first time, where a person looks for it.
    if (QScreen* screen = QGuiApplication::primaryScreen(); screen != nullptr && !window->property("placed").toBool()) {
      const QRect area = screen->availableGeometry();
      // With an available area of 1920x1080 at the origin (centre 959,539) and a 400x300 window
      // (rect centre 199,149), the window moves to 760,390.
      window->move(area.center() - window->rect().center());
      window->setProperty("placed", true);
    }
  }
  window->show();
  window->raise();
  window->activateWindow();
}

void DesktopWindow::orderOut(platform::Sender) {
  if (widget() != nullptr) widget()->hide();
}

bool DesktopWindow::isVisible() const { return widget() != nullptr && widget()->isVisible(); }

void DesktopWindow::setLevel(std::int64_t level) {
  level_ = level;
  QWidget* window = widget();
  if (window == nullptr) return;
  const bool wasVisible = window->isVisible();
  // Any level above the ordinary keeps the window above the others.
  window->setWindowFlag(Qt::WindowStaysOnTopHint, level > 0);
  if (wasVisible) window->show();  // changing the flags hides a window
}

bool DesktopWindow::makeFirstResponder(platform::View* view) {
  auto* node = dynamic_cast<WidgetNode*>(view);
  // Focus goes only to a widget inside this window; a view that is not a WidgetNode, one without a
  // widget, or one elsewhere answers false.
  if (node == nullptr || node->widget() == nullptr || widget() == nullptr || !widget()->isAncestorOf(node->widget()))
    return false;
  node->widget()->setFocus(Qt::OtherFocusReason);
  return true;
}

void DesktopWindow::closedByPerson() {
  if (delegate_ != nullptr) delegate_->windowWillClose(this);
}

void DesktopWindow::escapePressed() {
  if (QPushButton* cancel = column_.cancelButton()) {
    cancel->click();
    return;
  }
  if (widget() != nullptr) widget()->close();
}

}  // namespace desktop::ui
