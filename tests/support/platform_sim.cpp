/*
 * Runs the Node platform simulator as a child process and gives tests its service addresses. The
 * constructor spawns it with its output going to log files, polls stdout until the control address
 * appears, then asks the control API for the other addresses. Later control() calls go to that
 * same address over HTTP. pid_ is positive only while there is a child to reap, and stop() relies
 * on this both in the destructor and when construction fails.
 */
#include "support/platform_sim.hpp"

#include <fcntl.h>
#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include "core/json/text.hpp"

extern char** environ;

namespace tavonix::testing {

namespace {

using namespace std::chrono_literals;

// This file lies in <repo>/tests/support.
std::filesystem::path simulatorEntry() {
  return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "platform-sim" / "dist" /
         "src" / "main.js";
}

std::string readFile(const std::filesystem::path& path) {
  // A file that cannot be opened reads as empty text, which the start-up loop treats as nothing
  // printed yet.
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string memberText(const json::Value& object, std::string_view key) {
  const json::Value* value = object.find(key);
  if (value == nullptr || !value->isString())
    throw std::runtime_error("platform simulator: no " + std::string(key));
  return value->asString();
}

}  // namespace

PlatformSim::PlatformSim(Options options) {
  const std::filesystem::path entry = simulatorEntry();
  if (!std::filesystem::exists(entry)) {
    throw std::runtime_error("platform simulator not built: " + entry.string() +
                             " is missing (npm --prefix platform-sim run build)");
  }
  const std::string out = (dir_.path() / "stdout.log").string();
  const std::string err = (dir_.path() / "stderr.log").string();
  std::vector<std::string> args{
      "node",       entry.string(),   "--sso-port", "0",          "--api-port", "0",        "--updates-port",
      "0",          "--control-port", "0",          "--web-port", "0",          "--ca-out", caFile(),
      "--scenario", options.scenario};
  if (options.manualClock) args.emplace_back("--manual-clock");
  // These pointers lead into the strings of args, so args must be complete before they are
  // collected and must outlive the spawn call. execv-style lists end with a null pointer.
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const int spawned = posix_spawnp(&pid_, "node", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    // posix_spawnp returns the error number instead of setting errno, and leaves the pid
    // unspecified on failure, so it is reset here.
    pid_ = -1;
    throw std::runtime_error("platform simulator: cannot start node: " + std::string(std::strerror(spawned)));
  }

  // The control API's address is only printed; everything else comes from it.
  const std::string marker = "/control/health";
  const auto until = std::chrono::steady_clock::now() + 30s;
  while (control_.empty()) {
    const std::string printed = readFile(out);
    if (const auto at = printed.find(marker); at != std::string::npos) {
      // Searching backwards from the marker finds the start of the URL it belongs to, even if
      // other URLs were printed earlier. The cut ends before the marker, leaving scheme, host and
      // port.
      const auto start = printed.rfind("http://", at);
      control_ = printed.substr(start, at - start);
      break;
    }
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      // waitpid has already reaped the child, so its pid may be reused and must not be signalled
      // later.
      pid_ = -1;
      throw std::runtime_error("platform simulator ended at start: " + readFile(err));
    }
    if (std::chrono::steady_clock::now() > until) {
      stop();
      throw std::runtime_error("platform simulator did not start within 30 s: " + readFile(err));
    }
    std::this_thread::sleep_for(20ms);
  }
  try {
    const json::Value health = control("GET", "/control/health");
    const json::Value* urls = health.find("urls");
    if (urls == nullptr) throw std::runtime_error("platform simulator: health without urls");
    sso_ = memberText(*urls, "sso");
    api_ = memberText(*urls, "api");
    web_ = memberText(*urls, "web");
    updatesHost_ = memberText(*urls, "updatesHost");
  } catch (...) {
    // The destructor does not run when a constructor throws, so the child must be ended here or it
    // would keep running.
    stop();
    throw;
  }
}

PlatformSim::~PlatformSim() {
  stop();
}

std::string PlatformSim::caFile() const {
  return (dir_.path() / "update-ca.pem").string();
}

json::Value PlatformSim::control(std::string_view method, std::string_view path,
                                 std::string_view body) const {
  // The last colon precedes the port, while the first belongs to the scheme: an address ending in
  // ":4100" gives 4100.
  const auto colon = control_.rfind(':');
  httplib::Client client("127.0.0.1", std::stoi(control_.substr(colon + 1)));
  client.set_read_timeout(30s);
  const std::string target(path);
  // Methods other than GET and DELETE are sent as POST, the only case that uses the body.
  httplib::Result answer = method == "GET"      ? client.Get(target)
                           : method == "DELETE" ? client.Delete(target)
                                                : client.Post(target, std::string(body), "application/json");
  if (!answer) throw std::runtime_error("platform simulator: no answer to " + target);
  // Integer division keeps the class of the status: 204 gives 2 and passes, 302 gives 3 and
  // throws.
  if (answer->status / 100 != 2) {
    throw std::runtime_error("platform simulator: " + target + " answered " + std::to_string(answer->status) +
                             ": " + answer->body);
  }
  if (answer->body.empty()) return json::Value();
  auto parsed = json::parse(answer->body, json::Trailing::Reject);
  if (!parsed) throw std::runtime_error("platform simulator: " + target + ": " + parsed.error().text());
  return *parsed;
}

void PlatformSim::stop() {
  // Makes repeated calls harmless. The guard also matters because kill() with -1 or 0 would signal
  // whole groups of processes instead of one child.
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  int status = 0;
  const auto until = std::chrono::steady_clock::now() + 5s;
  while (waitpid(pid_, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > until) {
      // SIGKILL cannot be ignored, so the blocking wait that reaps the child can follow directly.
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
      break;
    }
    std::this_thread::sleep_for(20ms);
  }
  pid_ = -1;
}

}  // namespace tavonix::testing
