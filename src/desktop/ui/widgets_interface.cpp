/*
 * Assembles the Qt Widgets interface around one UiContext, which is created first and shared by
 * the builder, the status bar, and every alert and menu made on request. attach points the context
 * at the images directory and, when no log function was given, routes log lines to the
 * application, so images are only found once it has run. Activation gives the keyboard to a chosen
 * window, and the activation policy is only accepted or refused.
 */
#include "desktop/ui/widgets_interface.h"

#include <QApplication>
#include <QWidget>
#include <filesystem>
#include <stdexcept>

#include "desktop/ui/alert.h"
#include "desktop/ui/images.h"
#include "desktop/ui/interface_builder.h"
#include "desktop/ui/menus.h"
#include "desktop/ui/status_item.h"
#include "desktop/ui/ui_context.h"
#include "platform/application.h"

namespace desktop::ui {

// context_ is declared first, so it exists when builder_ and statusBar_ are built from *context_.
WidgetsInterface::WidgetsInterface(std::function<void(const std::string&)> log)
    : context_(std::make_unique<UiContext>()),
      builder_(std::make_unique<WidgetsInterfaceBuilder>(*context_)),
      statusBar_(std::make_unique<DesktopStatusBar>(*context_)) {
  // A program with its windows all closed keeps running: it lives in the tray.
  QApplication::setQuitOnLastWindowClosed(false);
  context_->setLog(std::move(log));
}

void WidgetsInterface::attach(platform::Application& application, const std::string& resourcesDir) {
  const std::filesystem::path resources(resourcesDir);
  std::error_code error;
  // When resources/images is missing or the check fails, resources itself is used; the error_code
  // overload keeps a failed check from throwing.
  context_->setImagesDir(std::filesystem::is_directory(resources / "images", error) ? resources / "images" : resources);
  // The lambda holds application by reference, so the application must outlive every log call made
  // through this context.
  if (!context_->hasLog()) context_->setLog([&application](const std::string& line) { application.log(line); });
  // The program's own icon on its dialogs and windows.
  if (auto icon = context_->imageNamed("calmora-pro"))
    QApplication::setWindowIcon(QIcon(static_cast<DesktopImage&>(*icon).path()));
}

WidgetsInterface::~WidgetsInterface() = default;

platform::InterfaceBuilder& WidgetsInterface::interfaceBuilder() { return *builder_; }

platform::StatusBar& WidgetsInterface::statusBar() { return *statusBar_; }

std::shared_ptr<platform::Alert> WidgetsInterface::makeAlert() { return std::make_shared<DesktopAlert>(*context_); }

std::shared_ptr<platform::Menu> WidgetsInterface::makeMenu() { return std::make_shared<DesktopMenu>("", *context_); }

platform::ImageRef WidgetsInterface::imageNamed(const std::string& name) { return context_->imageNamed(name); }

void WidgetsInterface::activateIgnoringOtherApps(bool) {
  // The program's frontmost window, if one shows, takes the keyboard.
  QWidget* front = QApplication::activeModalWidget();
  if (front == nullptr) {
    // Keeps the last qualifying window in topLevelWidgets order, not the first; popups, tooltips
    // and windows that refuse focus, such as the status item's fallback window, are skipped.
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (window->isVisible() && !window->isMinimized() && window->windowType() != Qt::Popup &&
          window->windowType() != Qt::ToolTip && !(window->windowFlags() & Qt::WindowDoesNotAcceptFocus)) {
        front = window;
      }
    }
  }
  if (front != nullptr) front->activateWindow();
}

// True for exactly these two policies; any other value is refused and changes nothing.
bool WidgetsInterface::setActivationPolicy(std::int64_t policy) {
  // A Linux desktop has no Dock; the program stays in the tray either way.
  return policy == platform::kActivationPolicyRegular || policy == platform::kActivationPolicyAccessory;
}

std::unique_ptr<desktop::Interface> makeWidgetsInterface() {
  // qobject_cast gives nullptr for a bare QCoreApplication or for none, so no widget is made
  // without a QApplication.
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
    throw std::runtime_error("the interface needs a QApplication: create it before the program's interface");
  return std::make_unique<WidgetsInterface>();
}

}  // namespace desktop::ui
