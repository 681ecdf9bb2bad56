/*
 * Keeps one program's user defaults in a JSON object file whose values are integers, reals or
 * texts. The constructor loads the file once; after that, values_ alone answers own lookups, and
 * every store rewrites the whole file through QSaveFile. Keys not found here fall back to the
 * global lookup passed in. A file that fails to parse, is not an object, or holds any other kind
 * of value is renamed aside with a UTC timestamp, and the program starts with no values.
 */
#include "desktop/core/defaults_file.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <nlohmann/json.hpp>

namespace desktop {
namespace {

std::optional<platform::DefaultsValue> valueOf(const nlohmann::json& json) {
  // Integers are tested before floats, so JSON 3 stays an integer while 3.0 becomes a double.
  if (json.is_number_integer()) return platform::DefaultsValue(json.get<std::int64_t>());
  if (json.is_number_float()) return platform::DefaultsValue(json.get<double>());
  // Booleans, null, arrays and objects give no value, and load then treats the whole file as
  // damaged.
  if (json.is_string()) return platform::DefaultsValue(json.get<std::string>());
  return std::nullopt;
}

nlohmann::json jsonOf(const platform::DefaultsValue& value) {
  if (const auto* integer = std::get_if<std::int64_t>(&value)) return *integer;
  if (const auto* real = std::get_if<double>(&value)) return *real;
  return std::get<std::string>(value);
}

}  // namespace

std::string configHome() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is ignored, as the XDG base directory rules require. With HOME
  // unset, the result is "/.config".
  if (xdg != nullptr && xdg[0] == '/') return xdg;
  const char* home = std::getenv("HOME");
  return std::string(home != nullptr ? home : "") + "/.config";
}

std::string defaultsFilePath(const std::string& bundleIdentifier) {
  // The result is configHome(), then a fixed subfolder, then the identifier followed by ".json".
  return configHome() + "/calmora-pro/" + bundleIdentifier + ".json";
}

DefaultsFile::DefaultsFile(std::string path, GlobalLookup global, Log log)
    : path_(std::move(path)), global_(std::move(global)), log_(std::move(log)) {
  // Loading in the constructor means a damaged file is moved aside and logged as soon as the
  // object exists.
  load();
}

void DefaultsFile::load() {
  std::ifstream in(path_, std::ios::binary);
  // When the file is missing or unreadable, values_ stays empty and nothing is moved or logged.
  if (!in) return;  // no file yet: no values
  std::ostringstream text;
  text << in.rdbuf();
  std::string problem;
  platform::DefaultsDomain values;
  // Values are gathered into a local map, so a failure partway through leaves values_ untouched
  // rather than half filled.
  try {
    const auto document = nlohmann::json::parse(text.str());
    if (!document.is_object()) throw std::runtime_error("not a JSON object");
    for (const auto& [key, json] : document.items()) {
      auto value = valueOf(json);
      // One bad value rejects the whole file; the key is not simply dropped.
      if (!value) throw std::runtime_error("the value of \"" + key + "\" is not a number or a text");
      values[key] = std::move(*value);
    }
  } catch (const std::exception& error) {
    // Both nlohmann parse errors and the runtime_errors thrown above end up here.
    problem = error.what();
  }
  if (problem.empty()) {
    values_ = std::move(values);
    return;
  }
  // Kept for whoever wants to look at it; the program starts from no values.
  const QString aside = QString::fromStdString(path_) + ".damaged-" +
                        QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
  // QFile::rename does not overwrite an existing file, so it fails when a file with that
  // timestamped name already exists; the log line then reports that the file could not be moved.
  const bool moved = QFile::rename(QString::fromStdString(path_), aside);
  log_("user defaults " + path_ + " are damaged (" + problem + "); " +
       (moved ? "kept as " + aside.toStdString() : std::string("could not move them aside")) + ", starting empty");
}

bool DefaultsFile::save() {
  nlohmann::json document = nlohmann::json::object();
  // The file is written from values_ alone, so values answered by the global lookup never land in
  // it.
  for (const auto& [key, value] : values_) document[key] = jsonOf(value);
  const std::string text = document.dump(2) + "\n";
  // Creates the folder on the first save; if that fails, the open or the commit below fails and is
  // logged.
  QDir().mkpath(QFileInfo(QString::fromStdString(path_)).absolutePath());
  QSaveFile file(QString::fromStdString(path_));
  // QSaveFile writes to a temporary file and replaces the target only on commit. A short write or
  // a failed commit leaves the old file as it was.
  if (file.open(QIODevice::WriteOnly) &&
      file.write(text.data(), static_cast<qint64>(text.size())) == static_cast<qint64>(text.size()) && file.commit())
    return true;
  log_("cannot write user defaults " + path_ + ": " + file.errorString().toStdString());
  return false;
}

// Every store has already saved, so synchronize only writes the same contents again.
bool DefaultsFile::synchronize() { return save(); }

std::optional<platform::DefaultsValue> DefaultsFile::ownValue(const std::string& key) {
  auto found = values_.find(key);
  if (found == values_.end()) return std::nullopt;
  return found->second;
}

std::optional<platform::DefaultsValue> DefaultsFile::globalValue(const std::string& key) {
  // Without a global lookup, no key has a global value.
  return global_ ? global_(key) : std::nullopt;
}

void DefaultsFile::store(const std::string& key, platform::DefaultsValue value) {
  values_[key] = std::move(value);
  // A failed save is only logged; the value stays in memory for the rest of this run.
  save();
}

}  // namespace desktop
