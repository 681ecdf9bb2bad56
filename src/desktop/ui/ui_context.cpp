/*
 * Implements the shared interface state: logging through an optional function, a cache of images
 * looked up in the images directory, closing the open menu, and helpers that queue a control's
 * action or turn an image reference into a Qt pixmap or icon. Both image helpers give an empty
 * QPixmap or QIcon for nullptr or for any reference that is not a DesktopImage.
 */
#include "desktop/ui/ui_context.h"

#include <QCoreApplication>
#include <QMetaObject>

#include "desktop/ui/images.h"
#include "desktop/ui/menus.h"
#include "platform/controller.h"

namespace desktop::ui {

void UiContext::log(const std::string& line) const {
  if (log_) log_(line);
}

// Names holding a path separator are refused before any file check, and a cached answer, found or
// missing, is returned without touching the disk.
platform::ImageRef UiContext::imageNamed(const std::string& name) {
  if (name.empty() || name.find('/') != std::string::npos) return nullptr;
  if (auto found = images_.find(name); found != images_.end()) return found->second;
  platform::ImageRef image;
  // The exact name is tried before the .png form, so "d01" takes a file named d01 over d01.png
  // when both exist.
  for (const std::string& candidate : {name, name + ".png"}) {
    const std::filesystem::path path = imagesDir_ / candidate;
    std::error_code error;
    if (std::filesystem::is_regular_file(path, error)) {
      image = std::make_shared<DesktopImage>(name, QString::fromStdString(path.string()));
      break;
    }
  }
  // Misses are remembered too: the hover and the appearance ask often.
  images_[name] = image;
  return image;
}

void UiContext::closeOpenMenu() {
  if (openMenu_ != nullptr) openMenu_->cancelTracking();
}

void sendAction(const platform::ActionTarget& target, platform::Object* sender) {
  if (target.target == nullptr || target.selector.empty()) return;
  // Queued on the application object, so perform runs once control is back in the event loop,
  // after the widget's signal has returned; target and sender are copied into the lambda.
  QMetaObject::invokeMethod(
      QCoreApplication::instance(), [target, sender] { target.target->perform(target.selector, sender); },
      Qt::QueuedConnection);
}

QPixmap pixmapOf(const platform::ImageRef& image) {
  const auto* desktopImage = dynamic_cast<const DesktopImage*>(image.get());
  return desktopImage != nullptr ? desktopImage->pixmap() : QPixmap();
}

QIcon iconOf(const platform::ImageRef& image) {
  const auto* desktopImage = dynamic_cast<const DesktopImage*>(image.get());
  return desktopImage != nullptr ? desktopImage->icon() : QIcon();
}

}  // namespace desktop::ui
