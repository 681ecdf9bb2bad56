/*
 * Builds formatted text in two passes, maps "%@" to "%s" and trims path components.
 */
#include "platform/format.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace platform::detail {

std::string formatv(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list copy;
  // Measuring consumes a va_list, so it uses a copy and the original stays fresh for writing.
  va_copy(copy, args);
  const int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string text;
  // A zero or negative length gives an empty text.
  if (length > 0) {
    std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    text.assign(buffer.data(), static_cast<std::size_t>(length));
  }
  va_end(args);
  return text;
}

std::string objcToPrintf(const char* format) {
  std::string out;
  for (const char* p = format; *p != '\0'; ++p) {
    if (p[0] == '%' && p[1] == '@') {
      out += "%s";
      ++p;
    } else if (p[0] == '%' && p[1] == '%') {
      out += "%%";
      ++p;
    } else {
      out += *p;
    }
  }
  return out;
}

}  // namespace platform::detail

namespace platform {

std::string stringByDeletingLastPathComponent(const std::string& path) {
  std::string trimmed = path;
  while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
  const auto slash = trimmed.find_last_of('/');
  if (slash == std::string::npos) return "";
  if (slash == 0) return "/";
  return trimmed.substr(0, slash);
}

}  // namespace platform
