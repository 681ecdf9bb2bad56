// A bundle's Info file (Contents/Info.json): a JSON object of texts, read the
// same way by every backend.
#pragma once

#include <map>
#include <stdexcept>
#include <string>

namespace platform {

class InfoFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Every key of the file with its text. Throws InfoFileError naming the path
// when the file cannot be read, is not JSON, or holds a value that is not a text.
std::map<std::string, std::string> readInfoFile(const std::string& path);

// The key that names a bundle's executable in Contents/MacOS.
inline constexpr const char* kBundleExecutableKey = "CFBundleExecutable";

}  // namespace platform
