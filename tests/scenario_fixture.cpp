/*
 * Query helpers over a scenario's trace, each of which reads the runner's trace afresh on every
 * call. events strips the leading time stamp, and eventsWith and linesWith filter by substring.
 * indexOf scans forward for a hit, and dump renders the trace plus any error for failure messages.
 */
#include "scenario_fixture.h"

#include <cstdlib>

namespace calmora_test {

std::vector<std::string> Scenario::events() const {
  std::vector<std::string> out;
  for (const auto& line : trace()) {
    // A line with no space is kept whole.
    const auto space = line.find(' ');
    out.push_back(space == std::string::npos ? line : line.substr(space + 1));
  }
  return out;
}

std::vector<std::string> Scenario::eventsWith(const std::string& fragment) const {
  std::vector<std::string> out;
  for (const auto& event : events())
    if (event.find(fragment) != std::string::npos) out.push_back(event);
  return out;
}

std::vector<std::string> Scenario::linesWith(const std::string& fragment) const {
  std::vector<std::string> out;
  for (const auto& line : trace())
    if (line.find(fragment) != std::string::npos) out.push_back(line);
  return out;
}

int Scenario::indexOf(const std::string& fragment, int from) const {
  const auto& lines = trace();
  for (int i = std::max(0, from); i < static_cast<int>(lines.size()); ++i)
    if (lines[static_cast<std::size_t>(i)].find(fragment) != std::string::npos) return i;
  return -1;
}

std::string Scenario::dump() const {
  std::string text;
  for (const auto& line : trace()) text += line + "\n";
  if (!error().empty()) text += "error: " + error() + "\n";
  return text;
}

// strtod stops at the first character that is not part of a number, so only the leading stamp is
// read. A line without one yields 0.
double timeOf(const std::string& traceLine) { return std::strtod(traceLine.c_str(), nullptr); }

}  // namespace calmora_test
