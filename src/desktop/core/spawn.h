// Starting a program detached from the caller: in its own session, not our
// child (so nothing waits for it and it outlives us), with our environment
// plus some additions.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace desktop {

// Starts `executable` with `arguments` (argv[1]…). Returns an empty string
// when the executable started (exec succeeded), else why not.
std::string spawnDetached(const std::string& executable, const std::vector<std::string>& arguments,
                          const std::map<std::string, std::string>& environmentAdditions);

}  // namespace desktop
