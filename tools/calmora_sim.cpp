// calmora-sim SCRIPT | - : runs a scenario on the simulated machine and prints its trace.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "sim/scenario.h"
#include "sim_programs.h"

namespace {

// Exit status 2 marks bad arguments or an unreadable script, apart from 1 for a run that throws.
int usage() {
  std::cerr << "usage: calmora-sim [--resources DIR] SCRIPT|-\n"
               "Runs a scenario on the simulated machine and prints what happens, one event a line.\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  sim::MachineOptions options = calmora_programs::machineOptions();
  std::string scriptPath;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    // --resources takes the next argument; given as the last argument, it is instead treated as
    // the script path.
    if (argument == "--resources" && i + 1 < argc) {
      options.resourcesDir = argv[++i];
    } else if (argument == "-h" || argument == "--help") {
      // Help prints the usage text but exits with 0.
      usage();
      return 0;
    } else if (scriptPath.empty()) {
      scriptPath = argument;
    } else {
      return usage();
    }
  }
  if (scriptPath.empty()) return usage();

  std::ostringstream script;
  // A path of - reads the whole script from standard input before the run starts.
  if (scriptPath == "-") {
    script << std::cin.rdbuf();
  } else {
    std::ifstream in(scriptPath);
    if (!in) {
      std::cerr << "calmora-sim: cannot read " << scriptPath << '\n';
      return 2;
    }
    script << in.rdbuf();
  }

  // Long runs print as they go and keep nothing, so memory stays flat.
  options.keepTrace = false;
  // Each trace line is written to standard output as soon as it happens.
  options.traceSink = [](const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
  };
  try {
    sim::ScenarioRunner runner(options);
    const int status = runner.run(script.str());
    // Flushing before writing to standard error keeps the trace ahead of the error message when
    // both share one terminal.
    std::fflush(stdout);
    if (status != 0) std::cerr << "calmora-sim: " << runner.error() << '\n';
    return status;
  } catch (const std::exception& error) {
    std::fflush(stdout);
    std::cerr << "calmora-sim: " << error.what() << '\n';
    return 1;
  }
}
