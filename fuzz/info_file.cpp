// The Info reader: any file gives its keys or the reader's own error.
#include "fuzz_input.h"
#include "platform/info_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static calmora_fuzz::InputFile file("info");
  try {
    platform::readInfoFile(file.write(data, size));
  } catch (const platform::InfoFileError&) {
  }
  return 0;
}
