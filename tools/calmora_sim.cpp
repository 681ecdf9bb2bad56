// calmora-sim SCRIPT | - : runs a scenario on the simulated machine and prints its trace.
//
// Exit status: 0 when the script ran to its end; 2 when the script (or an
// interface description) is at fault or cannot be read; 1 when our own
// machinery failed or the trace could not be written.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>

#include "sim/scenario.h"
#include "sim_programs.h"

namespace {

constexpr int kCannotRead = 2;
constexpr int kCannotWrite = 1;

int usage() {
  std::cerr << "usage: calmora-sim [--resources DIR] SCRIPT|-\n"
               "Runs a scenario on the simulated machine and prints what happens, one event a line.\n";
  return 2;
}

// The whole of an open file; none, with errno set, when it cannot be read.
std::optional<std::string> readAll(int fd) {
  struct stat status {};
  if (::fstat(fd, &status) != 0) return std::nullopt;
  if (S_ISDIR(status.st_mode)) {
    errno = EISDIR;
    return std::nullopt;
  }
  std::string text;
  char buffer[1 << 16];
  for (;;) {
    const ssize_t count = ::read(fd, buffer, sizeof buffer);
    if (count == 0) return text;
    if (count < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    text.append(buffer, static_cast<std::size_t>(count));
  }
}

std::optional<std::string> readScript(const std::string& path) {
  if (path == "-") {
    auto text = readAll(STDIN_FILENO);
    if (!text) std::cerr << "calmora-sim: cannot read the script from standard input: " << std::strerror(errno) << '\n';
    return text;
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  std::optional<std::string> text;
  if (fd >= 0) {
    text = readAll(fd);
    const int readError = errno;
    ::close(fd);
    errno = readError;
  }
  if (!text) std::cerr << "calmora-sim: cannot read " << path << ": " << std::strerror(errno) << '\n';
  return text;
}

// Writes the trace to standard output as it comes. The first write that fails
// stops the run: going on would only produce a trace nobody gets.
class TraceOutput {
 public:
  struct WriteFailure : sim::MachineFailure {
    using sim::MachineFailure::MachineFailure;
  };

  void write(const std::string& line) {
    if (failed_) throw WriteFailure(message());
    if (std::fwrite(line.data(), 1, line.size(), stdout) != line.size() || std::fputc('\n', stdout) == EOF) fail();
  }
  bool finish() {
    if (!failed_ && (std::fflush(stdout) != 0 || std::ferror(stdout) != 0)) {
      failed_ = true;
      error_ = errno;
    }
    return !failed_;
  }
  std::string message() const { return std::string("cannot write the trace: ") + std::strerror(error_); }

 private:
  [[noreturn]] void fail() {
    failed_ = true;
    error_ = errno;
    throw WriteFailure(message());
  }
  bool failed_ = false;
  int error_ = 0;
};

bool isOpen(int fd) { return ::fcntl(fd, F_GETFD) != -1; }

}  // namespace

int main(int argc, char** argv) {
  sim::MachineOptions options = calmora_programs::machineOptions();
  std::string scriptPath;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--resources" && i + 1 < argc) {
      options.resourcesDir = argv[++i];
    } else if (argument == "-h" || argument == "--help") {
      usage();
      return 0;
    } else if (scriptPath.empty()) {
      scriptPath = argument;
    } else {
      return usage();
    }
  }
  if (scriptPath.empty()) return usage();

  // A closed standard output would hand its number to the next file opened,
  // and the trace would go there or nowhere.
  if (!isOpen(STDOUT_FILENO)) {
    std::cerr << "calmora-sim: cannot write the trace: standard output is closed\n";
    return kCannotWrite;
  }
  const auto script = readScript(scriptPath);
  if (!script) return kCannotRead;

  // Long runs print as they go and keep nothing, so memory stays flat.
  TraceOutput output;
  options.keepTrace = false;
  options.traceSink = [&output](const std::string& line) { output.write(line); };
  int status = 0;
  std::string error;
  try {
    sim::ScenarioRunner runner(options);
    status = runner.run(*script);
    error = runner.error();
  } catch (const std::exception& failure) {
    status = 1;
    error = failure.what();
  }
  if (!output.finish()) {
    std::cerr << "calmora-sim: " << output.message() << '\n';
    return kCannotWrite;
  }
  if (status != 0) std::cerr << "calmora-sim: " << error << '\n';
  return status;
}
