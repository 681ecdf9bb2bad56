/*
 * Writes each line to standard error with a millisecond timestamp, the program's name and its pid,
 * under one mutex it shares with name changes.
 */
#include "desktop/core/program_log.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace desktop {
namespace {

std::mutex& logMutex() {
  static std::mutex mutex;
  return mutex;
}

std::string& programName() {
  // The name used until setLogProgramName is called.
  static std::string name = "calmora";
  return name;
}

}  // namespace

void setLogProgramName(const std::string& name) {
  std::lock_guard lock(logMutex());
  programName() = name;
}

void logLine(const std::string& line) {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  // Milliseconds within the current second: a time ending in 7 ms gives 7, printed as 007 by %03d.
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm local{};
  localtime_r(&seconds, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
  // Locked only for the write, so the name cannot change mid-line and lines from different threads
  // do not interleave.
  std::lock_guard lock(logMutex());
  std::fprintf(stderr, "%s.%03d %s[%d] %s\n", stamp, static_cast<int>(millis), programName().c_str(),
               static_cast<int>(getpid()), line.c_str());
  // Flushed at once, so a line is out even if the process ends right after.
  std::fflush(stderr);
}

}  // namespace desktop
