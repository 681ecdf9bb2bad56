// Shared pieces of the support controller's scenario tests.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "scenario_fixture.h"
#include "sim/machine.h"
#include "sim/process.h"
#include "sim/sim_application.h"
#include "sim/sim_ui.h"
#include "sim/trace.h"

namespace calmora_test::support {

// A start without the statement alert, the password dialog or the tips window.
inline const std::string kQuietStart =
    "keychain password secret\n"
    "defaults iStatement 1\n"
    "defaults firstTime 1\n"
    "defaults iTip 1\n"
    "launch main\n";

// A first start: nothing of the tips controller in the defaults yet.
inline const std::string kFirstStart =
    "keychain password secret\n"
    "defaults iStatement 1\n"
    "launch main\n";

// Opens the locked menu by resting the pointer on the status item, then moves
// the pointer away so that the hover does not open it again.
inline const std::string kOpenLockedMenu =
    "hover on\n"
    "wait 0.1\n"
    "hover off\n";

// Unlocked, with the full menu open: the Support submenu's commands are
// reachable, and the menu that they close is open.
inline const std::string kOpenFullMenu = kQuietStart + "wait 2.5\n" + kOpenLockedMenu +
                                         "type passP secret\nclick enterB\nwait 1\n" + kOpenLockedMenu;

// Trace lines (with time) that follow the script command `command` (its
// first occurrence at or after `from`) up to the next script command, keeping
// those that contain one of `fragments`. With `toEnd`, up to the end instead.
inline std::vector<std::string> linesAfter(const Scenario& run, const std::string& command,
                                           const std::vector<std::string>& fragments, int from = 0,
                                           bool toEnd = false) {
  std::vector<std::string> out;
  const int start = run.indexOf("script script " + sim::quoted(command), from);
  if (start < 0) return {"<no script line " + command + ">"};
  const auto& lines = run.trace();
  for (std::size_t i = static_cast<std::size_t>(start) + 1; i < lines.size(); ++i) {
    if (!toEnd && lines[i].find(" script script ") != std::string::npos) break;
    for (const auto& fragment : fragments) {
      if (lines[i].find(fragment) != std::string::npos) {
        out.push_back(lines[i]);
        break;
      }
    }
  }
  return out;
}

// The same lines without their time stamp.
inline std::vector<std::string> eventsAfter(const Scenario& run, const std::string& command,
                                            const std::vector<std::string>& fragments, int from = 0,
                                            bool toEnd = false) {
  std::vector<std::string> out;
  for (const auto& line : linesAfter(run, command, fragments, from, toEnd)) {
    const auto space = line.find(' ');
    out.push_back(space == std::string::npos ? line : line.substr(space + 1));
  }
  return out;
}

inline std::string openUrl(const std::string& url) { return "main open-url " + sim::quoted(url); }

// The running main program, as the machine holds it.
inline sim::SimApplication& mainApp(Scenario& run) {
  sim::Process* main = run.machine().running("main");
  if (main == nullptr) throw std::runtime_error("main is not running");
  return main->app();
}

// An object of the main program's interface description.
template <class T>
T* mainObject(Scenario& run, const std::string& name) {
  const auto& objects = mainApp(run).interface().objects;
  auto found = objects.find(name);
  return found == objects.end() ? nullptr : dynamic_cast<T*>(found->second.get());
}

// An integer in the main program's defaults, or nothing when the key is missing.
inline std::optional<std::int64_t> mainInteger(Scenario& run, const std::string& key) {
  const auto& domain = run.machine().mainDefaults();
  auto found = domain.find(key);
  if (found == domain.end()) return std::nullopt;
  if (const auto* value = std::get_if<std::int64_t>(&found->second)) return *value;
  return std::nullopt;
}

}  // namespace calmora_test::support
