/*
 * Fills the given machine options with the main and helper programs' controller classes and entry
 * points, leaving other options as passed.
 */
#include "sim_programs.h"

#include "helper/AppDelegate.h"
#include "shell/AppDelegate.h"

namespace calmora_programs {

sim::MachineOptions machineOptions(sim::MachineOptions options) {
  options.mainProgram = sim::ProgramImage{calmora::controllerClasses(), calmora::programMain};
  options.helperProgram = sim::ProgramImage{lumbrest::controllerClasses(), lumbrest::programMain};
  return options;
}

}  // namespace calmora_programs
