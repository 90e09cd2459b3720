// The update download of a large package (512 MiB, the most a manifest may
// name, unless --size-mib says less) through UpdateService::DownloadLatest over TLS from a local
// update host, against sha256sum reading the same file; and how much the
// process's peak resident memory grows during a download. The update host
// runs in a child process, so its memory is not counted. Prints one JSON
// object.

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "core/json/record.hpp"
#include "services/update_service.hpp"
#include "support/debian_package.hpp"
#include "support/fake_server.hpp"
#include "support/served_update.hpp"
#include "support/temp_dir.hpp"
#include "support/test_ca.hpp"

namespace tavonix::bench {
namespace {

using Clock = std::chrono::steady_clock;

constexpr char manifestPath[] = "/updates_tavonix/stable/linux/amd64/manifest.json";
constexpr std::size_t mib = 1024 * 1024;

// A Debian package of exactly size bytes whose data member is noise.
void writePackage(const std::filesystem::path& path, std::size_t size) {
  const std::string head =
      testing::arArchive({{"debian-binary", "2.0\n"}, {"control.tar.xz", std::string(300, '\x01')}});
  constexpr std::size_t memberHeader = 60;
  // Even, as size and the head are: no padding after the last member.
  const std::size_t dataBytes = size - head.size() - memberHeader;
  std::ofstream out(path, std::ios::binary);
  out << head;
  std::string sizeField = std::to_string(dataBytes);
  sizeField.resize(10, ' ');
  out << "data.tar.xz     1765000000  0     0     100644  " << sizeField << "`\n";
  std::mt19937_64 noise(42);
  std::vector<std::uint64_t> block(mib / sizeof(std::uint64_t));
  for (std::size_t written = 0; written < dataBytes; written += mib) {
    for (auto& word : block) word = noise();
    out.write(reinterpret_cast<const char*>(block.data()),
              static_cast<std::streamsize>(std::min(mib, dataBytes - written)));
  }
}

// sha256sum's digest of the file and how long it took.
std::pair<std::string, double> sha256sum(const std::filesystem::path& path) {
  const std::string command = "sha256sum '" + path.string() + "'";
  const auto started = Clock::now();
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) throw std::runtime_error("cannot run sha256sum");
  std::array<char, 65> digest{};
  const std::size_t read = std::fread(digest.data(), 1, 64, pipe);
  if (pclose(pipe) != 0 || read != 64) throw std::runtime_error("sha256sum failed");
  return {std::string(digest.data(), 64), std::chrono::duration<double>(Clock::now() - started).count()};
}

std::int64_t statusKiB(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with(field)) return std::stoll(line.substr(std::strlen(field)));
  }
  return 0;
}

// Serves the gate, the manifest and the package until killed; writes the
// two servers' ports to the pipe once they listen.
[[noreturn]] void serve(const testing::TestCA& ca, const std::filesystem::path& package,
                        const std::string& sha, std::size_t size, int pipe) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  testing::FakeServer gate([](const testing::RecordedRequest&, httplib::Response& response) {
    response.set_content(R"({"downloads":{"windows_enabled":true,"linux_enabled":true,)"
                         R"("updated_at":"2026-12-01T08:00:00Z"}})",
                         "application/json");
  });
  testing::FakeServer updates(ca.certFile(), ca.keyFile());
  const std::string manifest =
      json::encode(testing::servedManifest(sha, static_cast<std::int64_t>(size), updates.url()));
  updates.handle([&](const testing::RecordedRequest& request, httplib::Response& response) {
    if (request.path == manifestPath) {
      response.set_content(manifest, "application/json");
    } else if (request.path == testing::servedPackagePath) {
      response.set_content_provider(
          size, "application/vnd.debian.binary-package",
          [path = package](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
            std::ifstream in(path, std::ios::binary);
            in.seekg(static_cast<std::streamoff>(offset));
            std::vector<char> buffer(std::min(length, mib));
            in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            return in.gcount() > 0 && sink.write(buffer.data(), static_cast<std::size_t>(in.gcount()));
          });
    } else {
      response.status = 404;
    }
  });
  const std::string ports = gate.url() + " " + updates.hostAndPort() + "\n";
  if (::write(pipe, ports.data(), ports.size()) != static_cast<ssize_t>(ports.size())) _exit(1);
  for (;;) pause();
}

int run(std::size_t sizeMiB) {
  const std::size_t size = sizeMiB * mib;
  testing::TempDir work;
  testing::TestCA ca;
  const auto package = work.path() / "package.deb";
  writePackage(package, size);
  const std::size_t fileSize = std::filesystem::file_size(package);
  const auto [digest, firstSha] = sha256sum(package);

  int ports[2];
  if (::pipe(ports) != 0) return 1;
  std::cout.flush();
  const pid_t server = fork();
  if (server == 0) {
    ::close(ports[0]);
    serve(ca, package, digest, fileSize, ports[1]);
  }
  ::close(ports[1]);
  std::string line;
  char c = 0;
  while (::read(ports[0], &c, 1) == 1 && c != '\n') line += c;
  ::close(ports[0]);
  const std::string gateURL = line.substr(0, line.find(' '));
  const std::string updateHost = line.substr(line.find(' ') + 1);

  const auto downloads = work.path() / "downloads";
  std::filesystem::create_directories(downloads);
  services::UpdateService service(services::UpdateDependencies{
      .customer = api::CustomerClient(gateURL),
      .platform = "linux",
      .architecture = "amd64",
      .updateHost = updateHost,
      .caFile = ca.caFile().string(),
      .currentVersion = "0.9.4-beta.2",
      .tempRoot = downloads,
      .events = nullptr,
  });

  // Alternating, best of each: the machine is shared.
  std::vector<double> shaSeconds{firstSha};
  std::vector<double> downloadSeconds;
  std::int64_t growthKiB = 0;
  int status = 0;
  for (int round = 0; round < 2; ++round) {
    std::ofstream("/proc/self/clear_refs") << "5";  // peak RSS starts again from here
    const std::int64_t before = statusKiB("VmRSS:");
    const auto started = Clock::now();
    const auto prepared = service.DownloadLatest(Context::background());
    downloadSeconds.push_back(std::chrono::duration<double>(Clock::now() - started).count());
    growthKiB = std::max(growthKiB, statusKiB("VmHWM:") - before);
    if (!prepared) {
      std::cerr << "bench_update: the download failed: " << prepared.error().text() << "\n";
      status = 1;
      break;
    }
    shaSeconds.push_back(sha256sum(package).second);
  }
  kill(server, SIGKILL);
  waitpid(server, nullptr, 0);
  if (status != 0) return status;

  const double mibs = static_cast<double>(sizeMiB);
  std::cout << R"({"size_mib":)" << sizeMiB << R"(,"download_mib_s":)"
            << mibs / *std::ranges::min_element(downloadSeconds) << R"(,"sha256sum_mib_s":)"
            << mibs / *std::ranges::min_element(shaSeconds) << R"(,"rss_growth_mib":)"
            << static_cast<double>(growthKiB) / 1024.0 << "}\n";
  return 0;
}

}  // namespace
}  // namespace tavonix::bench

int main(int argc, char** argv) {
  std::size_t sizeMiB = 512;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::string(argv[i]) == "--size-mib") sizeMiB = std::stoul(argv[i + 1]);
  }
  try {
    return tavonix::bench::run(sizeMiB);
  } catch (const std::exception& error) {
    std::cerr << "bench_update: " << error.what() << "\n";
    return 1;
  }
}
