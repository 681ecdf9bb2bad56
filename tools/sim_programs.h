// The two programs as the simulated machine runs them: the scenario runner and
// the tests hand these to the machine (it does not link the programs itself).
#pragma once

#include "sim/machine.h"

namespace calmora_programs {

// Machine options with Calmora pro as "main" and Lumbrest as "helper".
sim::MachineOptions machineOptions(sim::MachineOptions options = {});

}  // namespace calmora_programs
