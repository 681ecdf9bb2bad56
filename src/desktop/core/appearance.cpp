/*
 * Tracks the portal's colour scheme. The constructor subscribes to SettingChanged before reading
 * the current value with a blocking call of at most a second, so a change made during the read
 * still arrives as a signal. Each matching signal updates dark_.
 */
#include "desktop/core/appearance.h"

#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QVariant>

namespace desktop {
namespace {

const char* const kPortalService = "org.freedesktop.portal.Desktop";
const char* const kPortalPath = "/org/freedesktop/portal/desktop";
const char* const kSettingsInterface = "org.freedesktop.portal.Settings";
const char* const kAppearanceNamespace = "org.freedesktop.appearance";
const char* const kColorSchemeKey = "color-scheme";
constexpr int kPortalTimeoutMs = 1000;

// The portal wraps the value in one or two variants depending on its version.
bool prefersDark(QVariant value) {
  // Strips nested QDBusVariant layers until a plain value remains; any scheme other than 1, or a
  // value that is not a number, reads as light.
  while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>())
    value = value.value<QDBusVariant>().variant();
  bool ok = false;
  const uint scheme = value.toUInt(&ok);
  return ok && scheme == 1;
}

}  // namespace

PortalAppearance::PortalAppearance(QDBusConnection bus, std::function<void()> changed)
    : bus_(std::move(bus)), changed_(std::move(changed)) {
  bus_.connect(QString::fromLatin1(kPortalService), QString::fromLatin1(kPortalPath),
               QString::fromLatin1(kSettingsInterface), QStringLiteral("SettingChanged"), this,
               SLOT(settingChanged(QDBusMessage)));
  QDBusMessage read = QDBusMessage::createMethodCall(QString::fromLatin1(kPortalService), QString::fromLatin1(kPortalPath),
                                                     QString::fromLatin1(kSettingsInterface), QStringLiteral("Read"));
  read << QString::fromLatin1(kAppearanceNamespace) << QString::fromLatin1(kColorSchemeKey);
  // An error or empty reply, as when no portal runs, leaves dark_ false.
  const QDBusMessage reply = bus_.call(read, QDBus::Block, kPortalTimeoutMs);
  if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
    dark_ = prefersDark(reply.arguments().first());
}

void PortalAppearance::settingChanged(const QDBusMessage& message) {
  // (namespace, key, value), as the portal sends it.
  const QList<QVariant> arguments = message.arguments();
  // Other settings' changes arrive on the same signal, so anything but the appearance
  // colour-scheme key is ignored.
  if (arguments.size() != 3) return;
  if (arguments[0].toString() != QLatin1String(kAppearanceNamespace) ||
      arguments[1].toString() != QLatin1String(kColorSchemeKey))
    return;
  const bool dark = prefersDark(arguments[2]);
  // A repeated signal with an unchanged scheme doesn't call changed_.
  if (dark == dark_) return;
  dark_ = dark;
  if (changed_) changed_();
}

}  // namespace desktop
