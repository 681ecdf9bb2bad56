// The desktop backend's defaults file reader: any file a user of the machine
// writes there loads (or is set aside as damaged), and every value in it reads
// through the typed getters as a usable number: no overflowing cast, no NaN.
#include <cmath>
#include <filesystem>

#include "desktop/core/defaults_file.h"
#include "fuzz_input.h"
#include "platform/json_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static calmora_fuzz::InputFile file("defaults.json");
  const std::string& path = file.write(data, size);
  desktop::DefaultsFile defaults(path, [](const std::string&) { return std::nullopt; }, [](const std::string&) {});
  // The keys the programs read, and any key the file itself names.
  std::vector<std::string> keys = {"iSimple", "iStatement", "v-left", "v-right", "firstTime", "iTip", "iDock"};
  try {
    const auto document = platform::readJson(calmora_fuzz::asText(data, size));
    for (const auto& member : document.members) keys.push_back(member.key);
  } catch (const platform::JsonError&) {
  }
  for (const auto& key : keys) {
    defaults.integerForKey(key);
    if (!std::isfinite(defaults.floatForKey(key))) calmora_fuzz::finding();
    const float volume = platform::savedVolumeForKey(defaults, key);
    if (!(volume >= 0.0F && volume <= 1.0F)) calmora_fuzz::finding();
    defaults.stringForKey(key);
  }
  // A damaged file is moved aside under a new name each time: clear those away.
  const std::filesystem::path input(path);
  for (const auto& entry : std::filesystem::directory_iterator(input.parent_path()))
    if (entry.path().filename().string().rfind(input.filename().string() + ".damaged-", 0) == 0)
      std::filesystem::remove(entry.path());
  return 0;
}
