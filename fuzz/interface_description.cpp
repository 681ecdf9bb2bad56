// The interface-description loader, through the real program: the input is
// the main program's MainMenu.json. It is refused (status 2, with its file and
// line) or it loads and the program starts; the program failing to start (1),
// or crashing, after the loader let the description through is a finding.
#include <filesystem>
#include <fstream>

#include "fuzz_input.h"
#include "sim/scenario.h"
#include "sim_programs.h"

namespace fs = std::filesystem;

namespace {

// The project's resources with the main description replaced.
class Resources {
 public:
  Resources() : dir_(fs::temp_directory_path() / ("calmora-fuzz-resources-" + std::to_string(::getpid()))) {
    fs::remove_all(dir_);
    fs::copy(CALMORA_RESOURCES_DIR, dir_, fs::copy_options::recursive);
  }
  ~Resources() { fs::remove_all(dir_); }
  std::string put(const std::uint8_t* data, std::size_t size) const {
    std::ofstream(dir_ / "main" / "MainMenu.json", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return dir_.string();
  }

 private:
  fs::path dir_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const Resources resources;
  sim::MachineOptions options = calmora_programs::machineOptions();
  options.resourcesDir = resources.put(data, size);
  options.keepTrace = false;
  sim::ScenarioRunner runner(options);
  const int status = runner.run("launch main\n");
  if (status == sim::ScenarioRunner::kMachineFailure) calmora_fuzz::finding();
  if (status == sim::ScenarioRunner::kScriptError &&
      runner.error().find("interface description MainMenu.json: ") == std::string::npos)
    calmora_fuzz::finding();
  return 0;
}
