// What the fuzz targets share: the entry point libFuzzer calls, and a file to
// hand the input to readers that take a path.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace calmora_fuzz {

inline std::string asText(const std::uint8_t* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

// One file per process, rewritten for every input.
class InputFile {
 public:
  explicit InputFile(const std::string& stem)
      : path_("/tmp/calmora-fuzz-" + stem + "-" + std::to_string(::getpid())) {}
  ~InputFile() { ::unlink(path_.c_str()); }
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  const std::string& write(const std::uint8_t* data, std::size_t size) {
    std::ofstream(path_, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                   static_cast<std::streamsize>(size));
    return path_;
  }

 private:
  std::string path_;
};

// A finding that no sanitizer would flag by itself: stop as a crash does, so
// that libFuzzer keeps the input.
[[noreturn]] inline void finding() { __builtin_trap(); }

}  // namespace calmora_fuzz
