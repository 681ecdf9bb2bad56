// The sound-file reader: any bytes give a finite, non-negative length or none.
#include <cmath>

#include "fuzz_input.h"
#include "sim/sound_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static calmora_fuzz::InputFile file("sound");
  const auto seconds = sim::soundFileDurationSeconds(file.write(data, size));
  if (seconds && !(std::isfinite(*seconds) && *seconds >= 0.0)) calmora_fuzz::finding();
  return 0;
}
