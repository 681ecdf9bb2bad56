// Ends the program with its session: when its bus connection is lost, or when
// logind removes the desktop session it was started in (Debian keeps a
// user's processes after logout, so the next login starts afresh only if we
// go). The ending is logged and the process exits with status 0.
#pragma once

#include <functional>
#include <string>

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QDBusObjectPath>

namespace desktop {

class SessionWatch : public QObject {
  Q_OBJECT

 public:
  using Ended = std::function<void(const std::string& why)>;
  SessionWatch(QDBusConnection sessionBus, Ended ended);

 private Q_SLOTS:
  void busLost();
  void sessionRemoved(const QString& id, const QDBusObjectPath& path);

 private:
  Ended ended_;
  QString sessionId_;
};

}  // namespace desktop
