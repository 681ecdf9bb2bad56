/*
 * Answers, through the bus daemon's own methods, which process holds or waits for a well-known
 * name and whether that process runs a given executable. claim() asks for the name in queueing
 * mode with no replacement. If the name is not granted at once, it lists the queued owners, maps
 * each unique connection name to a process ID, and compares that process's /proc executable with
 * ours. When one matches, it gives the name back. runningPid() does the same matching without
 * claiming anything. Every daemon call blocks for at most kBusTimeoutMs.
 */
#include "desktop/core/bus_names.h"

#include <filesystem>

#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusReply>
#include <QStringList>

#include "desktop/core/bundles.h"

namespace desktop {
namespace {

// Upper bound in milliseconds on each blocking daemon call; a daemon that does not answer in time
// gives an invalid reply, which is handled like no answer.
constexpr int kBusTimeoutMs = 2000;
// The kernel appends this to the /proc exe link once the file it points to is removed or replaced.
// It is stripped so that a process started before a replacement still matches the installed path.
const char* const kDeletedSuffix = " (deleted)";

// Addresses the bus daemon itself; the caller appends the arguments with operator<<.
QDBusMessage busCall(const char* method) {
  return QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                        QStringLiteral("org.freedesktop.DBus"), QString::fromLatin1(method));
}

}  // namespace

// An unreadable link, as for a process that is gone or not ours to inspect, gives an empty string.
std::string executableOfProcess(std::int64_t pid) {
  std::error_code error;
  std::string path = std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", error).string();
  if (error) return {};
  const std::string suffix = kDeletedSuffix;
  // For example, "/opt/app/bin/run (deleted)" becomes "/opt/app/bin/run". The strict > leaves a
  // path that is nothing but the suffix unchanged.
  if (path.size() > suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0)
    path.resize(path.size() - suffix.size());
  return path;
}

std::optional<std::int64_t> BusNames::pidOfConnection(const QString& uniqueName) {
  QDBusMessage call = busCall("GetConnectionUnixProcessID");
  call << uniqueName;
  const QDBusReply<uint> reply = bus_.call(call, QDBus::Block, kBusTimeoutMs);
  // Invalid when the connection has already left the bus or the call timed out.
  if (!reply.isValid()) return std::nullopt;
  return static_cast<std::int64_t>(reply.value());
}

std::optional<std::int64_t> BusNames::runningPid(const std::string& name, const std::string& executable) {
  QDBusMessage call = busCall("ListQueuedOwners");  // the primary owner first, then the queue
  call << QString::fromStdString(name);
  const QDBusReply<QStringList> owners = bus_.call(call, QDBus::Block, kBusTimeoutMs);
  if (!owners.isValid()) return std::nullopt;  // NameHasNoOwner
  // Canonicalised once so that each owner's /proc path is compared with the same form.
  const std::string wanted = canonicalPath(executable);
  for (const QString& owner : owners.value()) {
    // An owner whose PID can't be read, or which runs another executable, is skipped. The first
    // match in list order wins, so the primary owner wins when it matches.
    const auto pid = pidOfConnection(owner);
    if (pid && executableOfProcess(*pid) == wanted) return pid;
  }
  return std::nullopt;
}

BusNames::ClaimResult BusNames::claim(const std::string& name, const std::string& executable) {
  ClaimResult result;
  // Not replaceable, and queued rather than refused: a squatter that holds the
  // name now does not keep us from running.
  const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply = bus_.interface()->registerService(
      QString::fromStdString(name), QDBusConnectionInterface::QueueService,
      QDBusConnectionInterface::DontAllowReplacement);
  // The daemon refused or did not answer; claim stays failed and message carries the daemon's
  // reason.
  if (!reply.isValid()) {
    result.message = reply.error().message().toStdString();
    return result;
  }
  if (reply.value() == QDBusConnectionInterface::ServiceRegistered) {
    result.claim = Claim::owner;
    return result;
  }
  // Any other reply means we wait in the queue, so the owners are examined to tell a foreign
  // holder from another copy of ourselves.
  result.claim = Claim::queued;
  const std::string ours = canonicalPath(executable);
  QDBusMessage call = busCall("ListQueuedOwners");
  call << QString::fromStdString(name);
  const QDBusReply<QStringList> owners = bus_.call(call, QDBus::Block, kBusTimeoutMs);
  // Our own unique name appears in the queued list too and has to be skipped, or we would match
  // ourselves.
  const QString self = bus_.baseService();
  // A failed listing leaves the result queued with otherPid at 0.
  for (const QString& owner : owners.isValid() ? owners.value() : QStringList()) {
    if (owner == self) continue;
    const auto pid = pidOfConnection(owner);
    if (!pid) continue;
    // Records the first foreign owner with a readable PID, normally the primary owner, so a queued
    // result can name who made us wait.
    if (result.otherPid == 0) result.otherPid = *pid;
    if (executableOfProcess(*pid) == ours) {
      result.claim = Claim::secondInstance;
      result.otherPid = *pid;
      // Leaving the queue keeps this copy from ever inheriting the name from the other one.
      bus_.interface()->unregisterService(QString::fromStdString(name));
      return result;
    }
  }
  return result;
}

}  // namespace desktop
