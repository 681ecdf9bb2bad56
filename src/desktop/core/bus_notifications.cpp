/*
 * Carries distributed notifications as a Posted signal on the session bus, holding the name, a
 * flag saying whether an object is present, and the object text. The first addObserver subscribes
 * to that signal from any sender. Incoming signals reach posted(), which rebuilds the notification
 * and passes it to deliver(), the single place where observers are matched. deliverLocally()
 * reaches the same deliver() through a queued call that never touches the bus.
 */
#include "desktop/core/bus_notifications.h"

#include <QDBusError>
#include <QDBusMessage>
#include <QMetaObject>

#include "desktop/core/desktop_run_loop.h"

namespace desktop {

BusNotificationCenter::BusNotificationCenter(QDBusConnection bus, Log log) : bus_(std::move(bus)), log_(std::move(log)) {}

void BusNotificationCenter::addObserver(const std::string& name, const std::optional<std::string>& object,
                                        std::function<void(const platform::Notification&)> handler) {
  // Subscribed lazily and once. When subscribing fails, listening_ stays false, so the next
  // addObserver tries again.
  if (!listening_) {
    listening_ = bus_.connect(QString(), QString::fromLatin1(kNotificationPath),
                              QString::fromLatin1(kNotificationInterface), QStringLiteral("Posted"), this,
                              SLOT(posted(QString, bool, QString)));
    if (!listening_) log_("cannot listen for distributed notifications: " + bus_.lastError().message().toStdString());
  }
  // The observer is kept even when listening failed, so local deliveries still reach it.
  observers_.push_back(Observer{name, object, std::move(handler)});
}

void BusNotificationCenter::postNotification(const std::string& name, const std::optional<std::string>& object) {
  QDBusMessage signal = QDBusMessage::createSignal(QString::fromLatin1(kNotificationPath),
                                                   QString::fromLatin1(kNotificationInterface), QStringLiteral("Posted"));
  // The flag is needed because a D-Bus string cannot be absent; without it, an empty object and no
  // object would look alike on the wire.
  signal << QString::fromStdString(name) << object.has_value() << QString::fromStdString(object.value_or(""));
  if (!bus_.send(signal)) log_("cannot post the distributed notification " + name);
}

void BusNotificationCenter::posted(const QString& name, bool hasObject, const QString& object) {
  deliver(platform::Notification{name.toStdString(),
                                 hasObject ? std::optional<std::string>(object.toStdString()) : std::nullopt});
}

void BusNotificationCenter::deliverLocally(const platform::Notification& notification) {
  // Queued on this object's thread, so handlers run later from the event loop and never inside the
  // caller. The notification is captured by value.
  QMetaObject::invokeMethod(this, [this, notification] { deliver(notification); }, Qt::QueuedConnection);
}

void BusNotificationCenter::deliver(const platform::Notification& notification) {
  // Handlers may add observers: walk a copy.
  const auto observers = observers_;
  for (const auto& observer : observers) {
    if (observer.name != notification.name) continue;
    // An observer without an object takes every object. An observer with one takes only that exact
    // value, and not a notification that has no object.
    if (observer.object && observer.object != notification.object) continue;
    observer.handler(notification);
  }
  // Counts as one thing served, which makes a waiting runOnce return.
  DesktopRunLoop::served();
}

}  // namespace desktop
