// The desktop's light or dark appearance, from the desktop portal's colour
// scheme (org.freedesktop.appearance color-scheme: 1 prefers dark). It reads
// as the global "AppleInterfaceStyle" ("Dark", or missing for light), and a
// change arrives as "AppleInterfaceThemeChangedNotification". Without a
// portal the desktop reads light.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QString>

namespace desktop {

class PortalAppearance : public QObject {
  Q_OBJECT

 public:
  // `changed` is called on the main thread after the scheme changed.
  PortalAppearance(QDBusConnection bus, std::function<void()> changed);

  bool dark() const { return dark_; }
  // The global default "AppleInterfaceStyle".
  std::optional<std::string> interfaceStyle() const {
    return dark_ ? std::optional<std::string>("Dark") : std::nullopt;
  }

 private Q_SLOTS:
  void settingChanged(const QDBusMessage& message);

 private:
  QDBusConnection bus_;
  std::function<void()> changed_;
  bool dark_ = false;
};

}  // namespace desktop
