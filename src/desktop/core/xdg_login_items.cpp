/*
 * Builds a helper's XDG autostart entry and writes it to, or removes it from, the user's config
 * home. setEnabled first looks the helper up among the caller bundle's login items. It then does
 * one of three things: deletes the user's file, writes a normal entry, or writes a hidden entry
 * that masks a system-wide file of the same name. After writing an enabled entry it also launches
 * the helper if it is not running. Exec quoting is applied first and value escaping second, so the
 * file's text decodes back to the quoted path.
 */
#include "desktop/core/xdg_login_items.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "desktop/core/defaults_file.h"

namespace desktop {
namespace {

std::vector<std::string> systemConfigDirs() {
  const char* value = std::getenv("XDG_CONFIG_DIRS");
  // An unset or empty variable falls back to /etc/xdg, and empty segments are dropped, so "/a::/b"
  // yields /a and /b.
  std::string dirs = value != nullptr && value[0] != '\0' ? value : "/etc/xdg";
  std::vector<std::string> list;
  std::stringstream stream(dirs);
  for (std::string dir; std::getline(stream, dir, ':');)
    if (!dir.empty()) list.push_back(dir);
  return list;
}

bool systemEntryExists(const std::string& bundleIdentifier) {
  for (const auto& dir : systemConfigDirs())
    if (std::filesystem::exists(dir + "/autostart/" + bundleIdentifier + ".desktop")) return true;
  return false;
}

// A desktop entry's string value escapes backslashes, newlines and tabs.
std::string escapedValue(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\\') out += "\\\\";
    else if (c == '\n') out += "\\n";
    else if (c == '\t') out += "\\t";
    else out += c;
  }
  return out;
}

}  // namespace

std::string quotedExecArgument(const std::string& path) {
  // Inside double quotes, ", `, $ and \ take a backslash; a literal % is %%.
  std::string quoted = "\"";
  for (char c : path) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    // A percent sign is doubled and then written, so "50%" becomes "50%%" inside the quotes.
    if (c == '%') quoted += '%';
    quoted += c;
  }
  return quoted + "\"";
}

std::string autostartFilePath(const std::string& bundleIdentifier) {
  return configHome() + "/autostart/" + bundleIdentifier + ".desktop";
}

std::string autostartEntry(const BundleRecord& helper, bool hidden) {
  auto name = helper.info.find("CFBundleName");
  std::string entry = "[Desktop Entry]\nType=Application\n";
  // Without a CFBundleName in the helper's info, the bundle identifier serves as the name.
  entry += "Name=" + escapedValue(name != helper.info.end() ? name->second : helper.bundleIdentifier()) + "\n";
  entry += "Comment=Keeps Calmora pro running\n";
  // Escaping after quoting doubles each backslash the quoting added: /x$y is quoted as "/x\$y" and
  // written as Exec="/x\\$y", which a reader unescapes back to the quoted form.
  entry += "Exec=" + escapedValue(quotedExecArgument(helper.executable)) + "\n";
  entry += "NoDisplay=true\nTerminal=false\n";
  // A hidden entry also sets the GNOME-specific enabled key to false, so readers of either key see
  // it as off.
  if (hidden) entry += "Hidden=true\n";
  entry += "X-GNOME-Autostart-enabled=" + std::string(hidden ? "false" : "true") + "\n";
  return entry;
}

XdgLoginItems::XdgLoginItems(std::string callerBundlePath, platform::Workspace& workspace, Log log)
    : callerBundlePath_(std::move(callerBundlePath)), workspace_(workspace), log_(std::move(log)) {}

bool XdgLoginItems::setEnabled(const std::string& bundleIdentifier, bool enabled) {
  const BundleRecord* helper = nullptr;
  const auto items = loginItemsOf(callerBundlePath_);
  for (const auto& item : items)
    if (item.bundleIdentifier() == bundleIdentifier) helper = &item;
  if (helper == nullptr) {
    log_("login item " + bundleIdentifier + ": no such helper in " + callerBundlePath_ + "/Contents/Library/LoginItems");
    return false;
  }
  const QString path = QString::fromStdString(autostartFilePath(bundleIdentifier));
  // Disabling needs a file of ours only when a system entry of the same name would otherwise still
  // start the helper.
  const bool hideSystemEntry = !enabled && systemEntryExists(bundleIdentifier);
  if (!enabled && !hideSystemEntry) {
    // A file that is already absent counts as removed.
    if (QFile::exists(path) && !QFile::remove(path)) {
      log_("login item " + bundleIdentifier + ": cannot remove " + path.toStdString());
      return false;
    }
    return true;
  }
  const std::string text = autostartEntry(*helper, hideSystemEntry);
  QDir().mkpath(QFileInfo(path).absolutePath());
  // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed write
  // leaves any previous entry in place.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) ||
      file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()) || !file.commit()) {
    log_("login item " + bundleIdentifier + ": cannot write " + path.toStdString() + ": " +
         file.errorString().toStdString());
    return false;
  }
  if (enabled && !workspace_.isApplicationRunning(bundleIdentifier)) {
    platform::OpenConfiguration configuration;
    const std::string helperPath = helper->path;
    // The callback captures copies of the log and the path, not `helper`, which points into the
    // local `items` and is gone once this function returns.
    workspace_.openApplicationAtURL(helper->path, configuration,
                                    [log = log_, helperPath](const std::optional<platform::RunningApplication>&,
                                                             const std::optional<platform::Error>& error) {
                                      if (error) log("login item " + helperPath + ": " + error->localizedDescription);
                                    });
  }
  return true;
}

}  // namespace desktop
