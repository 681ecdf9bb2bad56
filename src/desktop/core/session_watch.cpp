#include "desktop/core/session_watch.h"

#include <cstdlib>

#include <QTimer>

namespace desktop {

SessionWatch::SessionWatch(QDBusConnection sessionBus, Ended ended) : ended_(std::move(ended)) {
  // The Disconnected signal is the quick way; the check every two seconds
  // catches a loss the library keeps to itself.
  auto* check = new QTimer(this);
  QObject::connect(check, &QTimer::timeout, this, [this, sessionBus] {
    if (!sessionBus.isConnected()) busLost();
  });
  check->start(2000);
  sessionBus.connect(QString(), QStringLiteral("/org/freedesktop/DBus/Local"), QStringLiteral("org.freedesktop.DBus.Local"),
                     QStringLiteral("Disconnected"), this, SLOT(busLost()));
  const char* id = std::getenv("XDG_SESSION_ID");
  if (id == nullptr || id[0] == '\0') return;
  sessionId_ = QString::fromUtf8(id);
  // No system bus or no logind (a container, a test session): the bus
  // connection alone tells when the session is over.
  QDBusConnection::systemBus().connect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                                       QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("SessionRemoved"),
                                       this, SLOT(sessionRemoved(QString, QDBusObjectPath)));
}

void SessionWatch::busLost() { ended_("the session bus connection was lost"); }

void SessionWatch::sessionRemoved(const QString& id, const QDBusObjectPath&) {
  if (id == sessionId_) ended_("the desktop session " + id.toStdString() + " ended");
}

}  // namespace desktop
