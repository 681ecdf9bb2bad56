// Distributed notifications over the session bus: a post is a broadcast
// signal carrying the name and the object; every program with an observer of
// the name hears it (the posting one too, as the bus echoes it back), always
// asynchronously on its main thread, and each observer filters by object.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QDBusConnection>
#include <QObject>
#include <QString>

#include "platform/services.h"

namespace desktop {

inline constexpr const char* kNotificationPath = "/com/quorvel/Calmora/DistributedNotifications";
inline constexpr const char* kNotificationInterface = "com.quorvel.Calmora.DistributedNotifications";

class BusNotificationCenter : public QObject, public platform::DistributedNotificationCenter {
  Q_OBJECT

 public:
  using Log = std::function<void(const std::string&)>;
  BusNotificationCenter(QDBusConnection bus, Log log);

  void addObserver(const std::string& name, const std::optional<std::string>& object,
                   std::function<void(const platform::Notification&)> handler) override;
  void postNotification(const std::string& name, const std::optional<std::string>& object) override;

  // A notice that comes from this machine itself rather than from another
  // program (the appearance changing): delivered to this program's observers
  // only, asynchronously like every other.
  void deliverLocally(const platform::Notification& notification);

 private Q_SLOTS:
  void posted(const QString& name, bool hasObject, const QString& object);

 private:
  struct Observer {
    std::string name;
    std::optional<std::string> object;
    std::function<void(const platform::Notification&)> handler;
  };
  void deliver(const platform::Notification& notification);

  QDBusConnection bus_;
  Log log_;
  std::vector<Observer> observers_;
  bool listening_ = false;
};

}  // namespace desktop
