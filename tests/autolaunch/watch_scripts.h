// Script openings and trace filters shared by the automatic-start tests of both
// programs.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "scenario_fixture.h"
#include "sim/process.h"
#include "sim/sim_application.h"

namespace autolaunch_test {

// No password dialog, no tips window.
inline const std::string kQuiet =
    "keychain password secret\n"
    "defaults firstTime 1\n"
    "defaults iTip 1\n";

// The administrator agreed earlier: the lock registers Lumbrest and starts the watch by itself.
inline const std::string kAgreedLaunch = kQuiet + "defaults iStatement 1\nlaunch main\n";

// The statement answered without agreeing, so the lock leaves automatic start
// alone and a test drives the operations itself.
inline const std::string kUnagreedLaunch = kQuiet + "launch main\nanswer Ok\n";

// Whole trace lines (with time) that contain any of the fragments, in order.
inline std::vector<std::string> linesWithAny(const calmora_test::Scenario& run,
                                             std::initializer_list<const char*> fragments) {
  std::vector<std::string> out;
  for (const auto& line : run.trace())
    for (const char* fragment : fragments)
      if (line.find(fragment) != std::string::npos) {
        out.push_back(line);
        break;
      }
  return out;
}

// Lines written by one program ("helper" or "main"), with their time.
inline std::vector<std::string> linesOf(const calmora_test::Scenario& run, const std::string& process) {
  std::vector<std::string> out;
  for (const auto& line : run.trace()) {
    const auto space = line.find(' ');
    if (space != std::string::npos && line.compare(space + 1, process.size() + 1, process + " ") == 0)
      out.push_back(line);
  }
  return out;
}

inline std::vector<double> timesOf(const calmora_test::Scenario& run, const std::string& fragment) {
  std::vector<double> out;
  for (const auto& line : run.linesWith(fragment)) out.push_back(calmora_test::timeOf(line));
  return out;
}

// Whether the alert the program waits in now has a transparent title bar (not
// traced, but what a person sees).
inline bool runningAlertIsTransparent(calmora_test::Scenario& run, const std::string& process) {
  sim::Process* running = run.machine().running(process);
  if (running == nullptr || running->app().runningAlerts().empty()) return false;
  return running->app().runningAlerts().back()->titlebarTransparent();
}

}  // namespace autolaunch_test
