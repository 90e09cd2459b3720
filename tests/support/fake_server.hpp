#pragma once

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace tavonix::testing {

// One request as the fake server saw it.
struct RecordedRequest {
  std::string method;
  std::string target;                                        // path and query exactly as sent
  std::string path;                                          // percent-decoded path
  std::string query;                                         // raw query, without "?"
  std::vector<std::pair<std::string, std::string>> headers;  // by name, not in wire order
  std::string body;                                          // empty for multipart form data
  std::vector<httplib::MultipartFormData> parts;             // the parts of multipart form data
  int remotePort = 0;                                        // tells connections apart

  std::optional<std::string> header(std::string_view name) const;
};

// An HTTP server on 127.0.0.1 with a free port, answering every request with
// the current handler (404 until one is set) and recording what it received.
class FakeServer {
 public:
  using Handler = std::function<void(const RecordedRequest&, httplib::Response&)>;

  FakeServer();
  explicit FakeServer(Handler handler);
  // The same over TLS, with a certificate and its key from PEM files.
  FakeServer(const std::filesystem::path& certFile, const std::filesystem::path& keyFile);
  ~FakeServer();
  FakeServer(const FakeServer&) = delete;
  FakeServer& operator=(const FakeServer&) = delete;

  void handle(Handler handler);

  // "http://127.0.0.1:<port>", or "https://…" over TLS.
  std::string url() const;
  // "127.0.0.1:<port>"
  std::string hostAndPort() const;
  std::vector<RecordedRequest> requests() const;

  // For handlers that play a hanging server: returns when the server stops or
  // after the limit, whichever comes first.
  void waitForStop(std::chrono::milliseconds limit = std::chrono::seconds(30)) const;

 private:
  explicit FakeServer(std::unique_ptr<httplib::Server> server);
  void serve(const httplib::Request& request, httplib::Response& response);

  std::unique_ptr<httplib::Server> server_;
  int port_ = 0;
  mutable std::mutex mu_;
  mutable std::condition_variable stopped_;
  bool stopping_ = false;
  Handler handler_;
  std::vector<RecordedRequest> requests_;
  std::thread thread_;
};

// A bare server that reads one request per connection, keeps its head
// byte for byte (header order included) and sends a fixed raw answer.
class RawServer {
 public:
  explicit RawServer(std::string answer);
  ~RawServer();
  RawServer(const RawServer&) = delete;
  RawServer& operator=(const RawServer&) = delete;

  std::string url() const;
  // Request heads (request line and header lines, without the blank line).
  std::vector<std::string> heads() const;

 private:
  void run();

  std::string answer_;
  int listener_ = -1;
  int port_ = 0;
  mutable std::mutex mu_;
  std::vector<std::string> heads_;
  std::thread thread_;
};

}  // namespace tavonix::testing
