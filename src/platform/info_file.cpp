/*
 * Parses the file with nlohmann::json and copies every text member into a sorted map, turning each
 * failure into an InfoFileError that begins with the path.
 */
#include "platform/info_file.h"

#include <fstream>

#include <nlohmann/json.hpp>

namespace platform {

std::map<std::string, std::string> readInfoFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw InfoFileError("cannot read " + path);
  std::map<std::string, std::string> info;
  try {
    const auto document = nlohmann::json::parse(in);
    if (!document.is_object()) throw InfoFileError(path + ": not a JSON object");
    for (const auto& [key, value] : document.items()) {
      if (!value.is_string()) throw InfoFileError(path + ": \"" + key + "\" must be a text");
      info[key] = value.get<std::string>();
    }
  } catch (const nlohmann::json::exception& error) {
    throw InfoFileError(path + ": " + error.what());
  }
  return info;
}

}  // namespace platform
