// Parse and run short scripts on a fresh machine: whatever a script asks, the
// run ends with 0 or a script error (2). Our own machinery failing (1) is a
// finding. Scripts are capped in lines and in virtual time (one virtual day
// takes seconds of wall time), so each input stays quick.
#include <algorithm>

#include "fuzz_input.h"
#include "sim/scenario.h"
#include "sim_programs.h"

namespace {

constexpr std::size_t kLongestScript = 40;  // lines
constexpr sim::Micros kLatestTime = 86'400LL * sim::kMicrosPerSecond;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string script = calmora_fuzz::asText(data, size);
  if (static_cast<std::size_t>(std::count(script.begin(), script.end(), '\n')) > kLongestScript) return -1;
  sim::MachineOptions options = calmora_programs::machineOptions();
  options.keepTrace = false;
  sim::ScenarioRunner runner(options);
  runner.limitVirtualTime(kLatestTime);
  const int status = runner.run(script);
  if (status == sim::ScenarioRunner::kMachineFailure) calmora_fuzz::finding();
  if (status == sim::ScenarioRunner::kScriptError && runner.error().rfind("line ", 0) != 0) calmora_fuzz::finding();
  return 0;
}
