// The scenario language: a script of machine, process, time and user commands,
// run on a simulated machine whose trace tells what happened.
#pragma once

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
std::vector<ScriptLine> parseScript(const std::string& script);

class ScenarioRunner {
 public:
  static constexpr int kScriptError = 2;
  static constexpr int kMachineFailure = 1;

  explicit ScenarioRunner(MachineOptions options = {});

  // Runs the script to its end; 0 when it ran, 2 on a script error, 1 when our
  // own machinery failed. error() then holds "line N: MESSAGE" or the failure.
  int run(const std::string& script);
  const std::string& error() const { return error_; }
  Machine& machine() { return *machine_; }
  const std::vector<std::string>& trace() const { return machine_->trace().lines(); }

 private:
  void check(const ScriptLine& line);
  void execute(const ScriptLine& line);

  std::unique_ptr<Machine> machine_;
  std::string error_;
};

}  // namespace sim
