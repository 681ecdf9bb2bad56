// The scenario language: a script of machine, process, time and user commands,
// run on a simulated machine whose trace tells what happened.
#pragma once

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "sim/machine.h"

namespace sim {

struct ScriptLine {
  int number = 0;
  std::string text;                // as written, without its comment
  std::vector<std::string> words;  // quotes and escapes resolved
};

class ScriptSyntaxError : public std::runtime_error {
 public:
  ScriptSyntaxError(int line, const std::string& message) : std::runtime_error(message), line_(line) {}
  int line() const { return line_; }

 private:
  int line_;
};

// Splits a script into command lines; throws ScriptSyntaxError on bad quoting.
// A UTF-8 byte-order mark at the very start is skipped.
std::vector<ScriptLine> parseScript(const std::string& script);

class ScenarioRunner {
 public:
  static constexpr int kScriptError = 2;
  static constexpr int kMachineFailure = 1;

  // The machine's clock never passes this: a script whose waits would take it
  // further is refused before it runs (about 31 years, far below where the
  // clock's microseconds overflow).
  static constexpr Micros kLatestTime = 1'000'000'000LL * 1'000'000LL;

  explicit ScenarioRunner(MachineOptions options = {});

  // Runs the script to its end; 0 when it ran, 2 on a script error (also an
  // interface description that is refused), 1 when our own machinery failed.
  // error() then holds "line N: MESSAGE" or the failure.
  int run(const std::string& script);
  // Checks the script as run() does before it acts, without running
  // anything: 0, or 2 with error() set.
  int check(const std::string& script);
  const std::string& error() const { return error_; }
  Machine& machine() { return *machine_; }
  const std::vector<std::string>& trace() const { return machine_->trace().lines(); }

  // Lowers the latest virtual time a script may reach (harnesses that must stay short).
  void limitVirtualTime(Micros latest) { latestTime_ = std::min(latest, kLatestTime); }

  // What the checker read out of a line's words: acting never reads a number again.
  struct Values {
    Micros wait = 0;
    float left = 0.0F;
    float right = 0.0F;
    std::optional<DefaultsValue> defaultsValue;  // none: remove the key
    platform::Bytes bytes;
    std::optional<std::int64_t> tag;
    std::optional<std::string> object;
    platform::OSStatus readFailure = platform::errSecInteractionNotAllowed;  // of `keychain unreadable`
  };

 private:
  // Parses and checks every line; false (with error_ set) on the first fault.
  bool checkAll(const std::string& script, std::vector<ScriptLine>& lines, std::vector<Values>& values);
  Values checkLine(const ScriptLine& line);
  void execute(const ScriptLine& line, const Values& values);

  std::unique_ptr<Machine> machine_;
  std::string error_;
  Micros latestTime_ = kLatestTime;
};

}  // namespace sim
