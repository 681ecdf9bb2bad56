// The script parser and checker: any bytes are either a script whose every
// value is known, or a script error with its line. Nothing runs.
#include <memory>

#include "fuzz_input.h"
#include "sim/scenario.h"
#include "sim_programs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Checking never touches the machine, so one serves every input.
  static auto* runner = new sim::ScenarioRunner(calmora_programs::machineOptions());
  const int status = runner->check(calmora_fuzz::asText(data, size));
  if (status != 0 && runner->error().rfind("line ", 0) != 0) calmora_fuzz::finding();  // an error without its line
  return 0;
}
