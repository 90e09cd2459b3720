/*
 * Provides two loopback servers for tests. FakeServer runs httplib on its own thread, records each
 * request and then lets a replaceable handler answer it; RawServer works on plain sockets and
 * sends fixed bytes, so an answer need not be valid HTTP. Both take a free port and accept
 * connections once their constructor returns. Both destructors first make the serving loop end and
 * then join its thread, and a mutex guards what that side shares with the test.
 */
#include "support/fake_server.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "core/http/http_types.hpp"

namespace tavonix::testing {

std::optional<std::string> RecordedRequest::header(std::string_view name) const {
  // When a header was sent more than once, the first match in the recorded list is returned.
  for (const auto& [key, value] : headers) {
    if (http::headerNameEquals(key, name)) return value;
  }
  return std::nullopt;
}

FakeServer::FakeServer() : FakeServer(std::make_unique<httplib::Server>()) {}

FakeServer::FakeServer(const std::filesystem::path& certFile, const std::filesystem::path& keyFile)
    : FakeServer(std::make_unique<httplib::SSLServer>(certFile.c_str(), keyFile.c_str())) {}

FakeServer::FakeServer(std::unique_ptr<httplib::Server> server) : server_(std::move(server)) {
  if (!server_->is_valid()) throw std::runtime_error("fake server: cannot set up");
  const auto route = [this](const httplib::Request& request, httplib::Response& response) {
    serve(request, response);
  };
  server_->Get(".*", route);
  server_->Post(".*", route);
  server_->Put(".*", route);
  server_->Patch(".*", route);
  server_->Delete(".*", route);
  // An idle kept-alive connection occupies a worker, which shutdown has to wait for; one second
  // keeps that short.
  server_->set_keep_alive_timeout(1);
  // Binding happens before the thread starts, so the port is known and a failure can be thrown to
  // the caller.
  port_ = server_->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("fake server: cannot bind");
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // stop() only reaches a server that is already running.
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// The server already runs when the handler is set. A request without a handler would get 404, but
// no client knows the port yet.
FakeServer::FakeServer(Handler handler) : FakeServer() {
  handle(std::move(handler));
}

FakeServer::~FakeServer() {
  {
    // Setting the flag under the lock keeps a waiter from missing it between its check and its
    // sleep. It has to precede stop(), or a handler inside waitForStop would hold up the shutdown
    // until its limit ran out.
    std::lock_guard lock(mu_);
    stopping_ = true;
  }
  stopped_.notify_all();
  server_->stop();
  thread_.join();
}

void FakeServer::handle(Handler handler) {
  std::lock_guard lock(mu_);
  handler_ = std::move(handler);
}

std::string FakeServer::url() const {
  // The scheme follows from the server's actual type, so no separate flag can disagree with it.
  return (dynamic_cast<const httplib::SSLServer*>(server_.get()) != nullptr ? "https://" : "http://") +
         hostAndPort();
}

std::string FakeServer::hostAndPort() const {
  return "127.0.0.1:" + std::to_string(port_);
}

std::vector<RecordedRequest> FakeServer::requests() const {
  std::lock_guard lock(mu_);
  return requests_;
}

void FakeServer::waitForStop(std::chrono::milliseconds limit) const {
  std::unique_lock lock(mu_);
  // The predicate covers spurious wake-ups and a stop that came before the wait. The lock is
  // released while waiting, so other requests can still be recorded.
  stopped_.wait_for(lock, limit, [this] { return stopping_; });
}

void FakeServer::serve(const httplib::Request& request, httplib::Response& response) {
  RecordedRequest recorded;
  recorded.method = request.method;
  recorded.target = request.target;
  recorded.path = request.path;
  const auto mark = request.target.find('?');
  // "/a?x=1" gives the query "x=1"; a target without a question mark leaves it empty.
  if (mark != std::string::npos) recorded.query = request.target.substr(mark + 1);
  for (const auto& [name, value] : request.headers) {
    // httplib adds these itself; they were not sent.
    if (name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" || name == "LOCAL_PORT")
      continue;
    recorded.headers.emplace_back(name, value);
  }
  recorded.body = request.body;
  for (const auto& [field, part] : request.files) recorded.parts.push_back(part);
  recorded.remotePort = request.remote_port;
  // The handler is copied and called outside the lock, so a slow one blocks neither requests() nor
  // other connections. The request is stored first and is therefore visible while its handler
  // still runs.
  Handler handler;
  {
    std::lock_guard lock(mu_);
    requests_.push_back(recorded);
    handler = handler_;
  }
  if (handler) {
    handler(recorded, response);
  } else {
    response.status = 404;
  }
}

RawServer::RawServer(std::string answer) : answer_(std::move(answer)) {
  listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The zeroed port asks the system for a free one, and getsockname writes the chosen port back
  // into address.
  socklen_t length = sizeof address;
  if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
      ::listen(listener_, 8) != 0 ||
      ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    throw std::runtime_error("raw server: cannot listen");
  }
  port_ = ntohs(address.sin_port);
  thread_ = std::thread([this] { run(); });
}

RawServer::~RawServer() {
  ::shutdown(listener_, SHUT_RDWR);
  // The shutdown above makes the blocked accept return with an error, which ends run(). Closing
  // has to wait for the join, since the thread uses the descriptor until then.
  thread_.join();
  ::close(listener_);
}

std::string RawServer::url() const {
  return "http://127.0.0.1:" + std::to_string(port_);
}

std::vector<std::string> RawServer::heads() const {
  std::lock_guard lock(mu_);
  return heads_;
}

// Serves one connection at a time: reads a request, stores its head, sends the answer and closes.
void RawServer::run() {
  for (;;) {
    const int connection = ::accept(listener_, nullptr, nullptr);
    if (connection < 0) return;  // shut down
    std::string received;
    char buffer[4096];
    std::size_t headEnd = std::string::npos;
    std::size_t wanted = 0;
    for (;;) {
      if (headEnd != std::string::npos && received.size() >= wanted) break;
      pollfd ready{connection, POLLIN, 0};
      // Five seconds of silence end the reading, and the answer is sent to whatever has arrived by
      // then.
      if (::poll(&ready, 1, 5000) <= 0) break;
      const ssize_t count = ::recv(connection, buffer, sizeof buffer, 0);
      if (count <= 0) break;
      received.append(buffer, static_cast<std::size_t>(count));
      // The whole buffer is searched each time because the blank line may be split between two
      // reads.
      if (headEnd == std::string::npos && (headEnd = received.find("\r\n\r\n")) != std::string::npos) {
        std::size_t bodyLength = 0;
        std::string lower = received.substr(0, headEnd);
        std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return std::tolower(c); });
        if (const auto at = lower.find("\r\ncontent-length:"); at != std::string::npos) {
          // 17 is the length of the searched text including its line break, which ties the match
          // to the start of a header line. stoul skips the space before the digits.
          bodyLength = std::stoul(lower.substr(at + 17));
        }
        // A head ending at 100 with a body of 20 bytes needs 100 + 4 + 20 = 124 bytes; 4 is the
        // blank line's length.
        wanted = headEnd + 4 + bodyLength;
      }
    }
    {
      std::lock_guard lock(mu_);
      // Stored before the answer is sent, so a client that has its answer finds its head in
      // heads(). If no blank line came, everything received is kept.
      heads_.push_back(received.substr(0, headEnd));
    }
    for (std::size_t sent = 0; sent < answer_.size();) {
      // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a client that hung
      // up into an error return instead of a SIGPIPE that would end the test process.
      const ssize_t count = ::send(connection, answer_.data() + sent, answer_.size() - sent, MSG_NOSIGNAL);
      if (count <= 0) break;
      sent += static_cast<std::size_t>(count);
    }
    ::close(connection);
  }
}

}  // namespace tavonix::testing
