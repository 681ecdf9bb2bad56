// stringWithFormat: printf-style formatting where "%@" takes a string.
#pragma once

#include <string>
#include <type_traits>
#include <utility>

namespace platform {

namespace detail {
std::string formatv(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string objcToPrintf(const char* format);

// A std::string argument is passed as its c_str pointer so that "%s" can print it; the pointer
// stays valid until formatv returns, because the arguments outlive the call.
template <class T>
auto formatArgument(const T& value) {
  if constexpr (std::is_same_v<std::decay_t<T>, std::string>) {
    return value.c_str();
  } else {
    return value;
  }
}
}  // namespace detail

template <class... Args>
std::string stringWithFormat(const char* format, const Args&... args) {
  // The rewritten format exists only at run time, so the format-literal warnings are silenced for
  // the one call below.
  const std::string printfFormat = detail::objcToPrintf(format);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
  return detail::formatv(printfFormat.c_str(), detail::formatArgument(args)...);
#pragma GCC diagnostic pop
}

// stringByDeletingLastPathComponent.
std::string stringByDeletingLastPathComponent(const std::string& path);

}  // namespace platform
