/*
 * Starts a program fully detached by forking twice: the first child starts a new session, forks
 * the program and exits at once, so the caller reaps only that child. A close-on-exec pipe carries
 * errno back if the second fork or execve fails. An empty string means success.
 */
#include "desktop/core/spawn.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace desktop {

std::string spawnDetached(const std::string& executable, const std::vector<std::string>& arguments,
                          const std::map<std::string, std::string>& environmentAdditions) {
  // Everything the child needs is built before fork: after it, only calls
  // that are safe in a copy of a threaded process.
  std::vector<std::string> argumentStrings{executable};
  argumentStrings.insert(argumentStrings.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (auto& argument : argumentStrings) argv.push_back(argument.data());
  argv.push_back(nullptr);

  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string variable = *entry;
    // The name is the text before the first '='; inherited variables named in the additions are
    // dropped, so the added value is the only one.
    const auto name = variable.substr(0, variable.find('='));
    if (environmentAdditions.count(name) == 0) environment.push_back(variable);
  }
  for (const auto& [name, value] : environmentAdditions) environment.push_back(name + "=" + value);
  std::vector<char*> envp;
  for (auto& variable : environment) envp.push_back(variable.data());
  envp.push_back(nullptr);

  // The grandchild reports a failed exec through a close-on-exec pipe: an
  // exec that works closes it with nothing written.
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return std::string("pipe: ") + std::strerror(errno);
  const pid_t child = fork();
  if (child < 0) {
    const int error = errno;
    close(report[0]);
    close(report[1]);
    return std::string("fork: ") + std::strerror(error);
  }
  if (child == 0) {
    close(report[0]);
    setsid();
    const pid_t grandchild = fork();
    if (grandchild < 0) {
      const int error = errno;
      (void)!write(report[1], &error, sizeof error);
      _exit(1);
    }
    if (grandchild > 0) _exit(0);
    // execve does no PATH search, so the executable must be a path; argv[0] is the executable
    // itself.
    execve(argv[0], argv.data(), envp.data());
    const int error = errno;
    (void)!write(report[1], &error, sizeof error);
    _exit(127);
  }
  close(report[1]);
  int status = 0;
  // Waits only for the intermediate child, retrying if interrupted; its exit status is not used,
  // only the pipe.
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  int execError = 0;
  ssize_t got = 0;
  do {
    // Returns once every write end is closed: the parent closed its own, the child's closes when
    // it exits and the program's at a successful exec, so zero bytes means the exec worked.
    got = read(report[0], &execError, sizeof execError);
  } while (got < 0 && errno == EINTR);
  close(report[0]);
  // A full int read is the errno from the failed fork or exec.
  if (got == static_cast<ssize_t>(sizeof execError)) return executable + ": " + std::strerror(execError);
  return {};
}

}  // namespace desktop
