// Shared helpers for tests that drive the programs through the simulated machine.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "sim/scenario.h"
#include "sim_programs.h"

namespace calmora_test {

// A scenario run whose trace stays available for assertions.
class Scenario {
 public:
  explicit Scenario(const std::string& script) : runner_(std::make_unique<sim::ScenarioRunner>(calmora_programs::machineOptions())) {
    status_ = runner_->run(script);
  }
  // Runs more script on the same machine, after what ran before.
  int more(const std::string& script) {
    status_ = runner_->run(script);
    return status_;
  }

  int status() const { return status_; }
  const std::string& error() const { return runner_->error(); }
  const std::vector<std::string>& trace() const { return runner_->trace(); }
  sim::Machine& machine() { return runner_->machine(); }

  // Trace lines without their time stamp, e.g. "main icon \"d04\"".
  std::vector<std::string> events() const;
  // Lines (without time) that contain `fragment`, in order.
  std::vector<std::string> eventsWith(const std::string& fragment) const;
  // Whole trace lines (with time) that contain `fragment`.
  std::vector<std::string> linesWith(const std::string& fragment) const;
  bool has(const std::string& fragment) const { return !linesWith(fragment).empty(); }
  // Index of the first line containing `fragment` at or after `from`; -1 if none.
  int indexOf(const std::string& fragment, int from = 0) const;
  std::string dump() const;

 private:
  std::unique_ptr<sim::ScenarioRunner> runner_;
  int status_ = 0;
};

// "12.345 main log …" → 12.345
double timeOf(const std::string& traceLine);

}  // namespace calmora_test
