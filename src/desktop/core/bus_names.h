// Running programs as the session bus sees them. Each program asks for its
// bundle identifier as a well-known name when it starts, queueing behind an
// owner that is not ours. A program counts as running only when the name's
// owner or one of its queued owners is our installed executable (by the
// process ID the bus gives and that process's /proc/PID/exe), so a name
// squatted by another program neither counts nor keeps ours from running.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <QDBusConnection>

namespace desktop {

// The executable of a process, without the " (deleted)" an upgrade leaves.
std::string executableOfProcess(std::int64_t pid);

class BusNames {
 public:
  explicit BusNames(QDBusConnection bus) : bus_(std::move(bus)) {}

  enum class Claim { owner, queued, secondInstance, failed };
  struct ClaimResult {
    Claim claim = Claim::failed;
    std::int64_t otherPid = 0;  // the owner that made us queue or refused us
    std::string message;
  };
  // Asks for `name`; `executable` is ours, so that an owner running it makes
  // this a second instance.
  ClaimResult claim(const std::string& name, const std::string& executable);

  // The process ID of the owner or queued owner of `name` that runs
  // `executable`; none when no such process holds or waits for the name.
  std::optional<std::int64_t> runningPid(const std::string& name, const std::string& executable);

 private:
  std::optional<std::int64_t> pidOfConnection(const QString& uniqueName);

  QDBusConnection bus_;
};

}  // namespace desktop
