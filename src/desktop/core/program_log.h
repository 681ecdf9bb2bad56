// Log lines of a desktop program: standard error, one line each, with the
// local time and the program's name (journald and a terminal both read it).
#pragma once

#include <string>

namespace desktop {

void setLogProgramName(const std::string& name);
void logLine(const std::string& line);

}  // namespace desktop
