/*
 * Builds the version text from an os-release file's name and uname's kernel release, falling back
 * from /etc to /usr/lib, and from PRETTY_NAME to NAME to "Linux".
 */
#include "desktop/core/process_info.h"

#include <sys/utsname.h>

#include <fstream>
#include <sstream>

namespace desktop {
namespace {

// A value of os-release: KEY=value, KEY="value" or KEY='value'.
std::string field(const std::string& text, const std::string& key) {
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    // Prefix test: a line PRETTY_NAME=... does not start with NAME=, so asking for NAME never
    // matches it.
    if (line.rfind(key + "=", 0) != 0) continue;
    std::string value = line.substr(key.size() + 1);
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
      value = value.substr(1, value.size() - 2);
    std::string unescaped;
    for (std::size_t i = 0; i < value.size(); ++i) {
      // A backslash is dropped and the next character kept, so a\"b becomes a"b; a trailing
      // backslash stays.
      if (value[i] == '\\' && i + 1 < value.size()) ++i;
      unescaped += value[i];
    }
    return unescaped;
  }
  return {};
}

std::string readAll(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

std::string operatingSystemVersionText(const std::string& osRelease, const std::string& kernel) {
  std::string name = field(osRelease, "PRETTY_NAME");
  if (name.empty()) name = field(osRelease, "NAME");
  if (name.empty()) name = "Linux";
  // Example: only NAME="Foo" with kernel 6.1 gives "Foo (Linux 6.1)"; an empty kernel gives just
  // "Foo".
  return kernel.empty() ? name : name + " (Linux " + kernel + ")";
}

std::string LinuxProcessInfo::operatingSystemVersionString() {
  std::string osRelease = readAll("/etc/os-release");
  // A missing or unreadable file yields empty text, which sends the read to the second path.
  if (osRelease.empty()) osRelease = readAll("/usr/lib/os-release");
  utsname names{};
  // If uname fails the kernel stays empty and the text has no parenthesis.
  const std::string kernel = uname(&names) == 0 ? names.release : "";
  return operatingSystemVersionText(osRelease, kernel);
}

}  // namespace desktop
