// The one trace of the simulated machine: every observable effect, one line each,
// "SECONDS PROCESS EVENT ARGS…".
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace sim {

using Micros = std::int64_t;

class Trace {
 public:
  using Sink = std::function<void(const std::string&)>;

  // Lines are kept for inspection unless keeping is switched off (long runs).
  void setKeepLines(bool keep) { keep_ = keep; }
  void setSink(Sink sink) { sink_ = std::move(sink); }

  void add(Micros at, const std::string& process, const std::string& event);
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  bool keep_ = true;
  Sink sink_;
  std::vector<std::string> lines_;
};

// Formatting shared by the trace and the scenario language.
std::string quoted(const std::string& text);        // "text" with \" \\ \n escapes
std::string decimal3(double value);                 // 0.500
std::string seconds3(Micros at);                    // 12.345
std::string fourCC(std::uint32_t code);             // volm

}  // namespace sim
