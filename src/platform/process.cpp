#include "platform/process.hpp"

#include <signal.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>

extern char** environ;

namespace tavonix::platform {
namespace {

std::string startError(const std::string& program, int error) {
  return "start \"" + program + "\": " + std::strerror(error);
}

std::mutex keptMutex;
std::vector<std::string> keptNames;

// The process's environment without the variables kept from started programs.
std::vector<char*> startedEnvironment() {
  std::lock_guard lock(keptMutex);
  std::vector<char*> out;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view text(*entry);
    const std::string_view name = text.substr(0, text.find('='));
    if (std::ranges::find(keptNames, name) == keptNames.end()) out.push_back(*entry);
  }
  out.push_back(nullptr);
  return out;
}

void reap(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) == -1 && errno == EINTR) {
  }
}

}  // namespace

Status startDetached(const std::vector<std::string>& argv) {
  if (argv.empty() || argv.front().empty()) return fail("start: no program given");

  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);

  posix_spawnattr_t attr;
  if (int rc = posix_spawnattr_init(&attr); rc != 0) return fail(startError(argv.front(), rc));
  sigset_t empty;
  sigset_t all;
  sigemptyset(&empty);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attr, &empty);
  posix_spawnattr_setsigdefault(&attr, &all);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID);

  std::vector<char*> environment = startedEnvironment();
  pid_t pid = -1;
  const int rc = posix_spawnp(&pid, argv.front().c_str(), nullptr, &attr, args.data(), environment.data());
  posix_spawnattr_destroy(&attr);
  if (rc != 0) return fail(startError(argv.front(), rc));

  // Reap in the background. A reaper thread, not SIGCHLD = SIG_IGN (which
  // would change waitpid for every other child of the process) and not a
  // double fork (fork in a multi-threaded process allows only
  // async-signal-safe calls before exec, which posix_spawnp is not promised
  // to be). The thread blocks only in waitpid on this one pid.
  try {
    std::thread(reap, pid).detach();
  } catch (const std::system_error&) {
    // No thread to be had: the program has started all the same; it stays a
    // zombie until the client ends, which is better than failing the call.
  }
  return {};
}

void keepFromStartedPrograms(std::string name) {
  std::lock_guard lock(keptMutex);
  keptNames.push_back(std::move(name));
}

}  // namespace tavonix::platform
