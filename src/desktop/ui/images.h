// Images of the program's resources, found by name.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>
#include <string>

#include "platform/ui.h"

namespace desktop::ui {

class DesktopImage : public platform::Image {
 public:
  DesktopImage(std::string name, QString path) : name_(std::move(name)), path_(std::move(path)) {}
  const std::string& imageName() const override { return name_; }
  const QString& path() const { return path_; }
  QPixmap pixmap() const { return QPixmap(path_); }
  QIcon icon() const { return QIcon(path_); }

 private:
  std::string name_;
  QString path_;
};

// The pixmap of an image the layer hands back, or an empty one.
QPixmap pixmapOf(const platform::ImageRef& image);
QIcon iconOf(const platform::ImageRef& image);

}  // namespace desktop::ui
