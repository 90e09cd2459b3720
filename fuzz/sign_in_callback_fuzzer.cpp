// What a browser (or anything else on this machine) may send to the sign-in's
// loopback listener: the input is the request target's query, sent in a real
// request to a real listener. Every answer must be a complete HTTP answer;
// a result page must carry the fixed headers and show the query's values
// only escaped.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>

#include "services/auth_callback.hpp"

namespace {

using namespace tavonix;

// Short, so that the fuzzer finds the paths behind a matching state.
constexpr std::string_view expectedState = "st8";

const services::CallbackListener& listener() {
  // Left running until the process ends.
  static const services::CallbackListener* const opened = [] {
    auto listener = services::CallbackListener::open(std::string(expectedState), {});
    if (!listener) std::abort();
    return listener->release();
  }();
  return *opened;
}

int connectTo(const std::string& redirectURI) {
  const auto portAt = redirectURI.rfind(':') + 1;
  const int port = std::stoi(redirectURI.substr(portAt, redirectURI.find('/', portAt) - portAt));
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // A connection the machine cannot make for a moment (its local ports are
  // shared with whatever else runs) is tried again; the listener is always up.
  for (int attempt = 0; attempt < 50; ++attempt) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) std::abort();
    // Closed with a reset, so that thousands of exchanges a second leave no
    // TIME_WAIT behind to use up the local ports (connect would then fail).
    const linger reset{.l_onoff = 1, .l_linger = 0};
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return fd;
    ::close(fd);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  std::abort();
}

// Sends the request, ends the sending side (so the server never waits for
// more) and reads the answer to its end.
std::string exchange(const std::string& request) {
  const int fd = connectTo(listener().redirectURI());
  for (std::size_t sent = 0; sent < request.size();) {
    const ssize_t n = ::send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) break;  // the server may close early on a malformed request
    sent += static_cast<std::size_t>(n);
  }
  ::shutdown(fd, SHUT_WR);
  std::string answer;
  char buffer[4096];
  ssize_t n = 0;
  while ((n = ::recv(fd, buffer, sizeof buffer, 0)) > 0) answer.append(buffer, static_cast<std::size_t>(n));
  ::close(fd);
  // A reset (the server closed with part of a malformed request unread) may
  // cut the answer short anywhere; only an answer read to its end is judged.
  if (n < 0) return {};
  return answer;
}

std::size_t count(std::string_view text, std::string_view what) {
  std::size_t found = 0;
  for (auto at = text.find(what); at != std::string_view::npos; at = text.find(what, at + 1)) ++found;
  return found;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view query(reinterpret_cast<const char*>(data), size);
  const std::string answer = exchange("GET /callback?" + std::string(query) +
                                      " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
  // A request line broken by the query's own blanks or line ends may get an
  // error status from the HTTP server, or no answer at all.
  if (answer.empty()) return 0;
  if (!answer.starts_with("HTTP/1.1 ")) __builtin_trap();
  const auto card = answer.find("<main class=\"card\">");
  if (card == std::string::npos) return 0;

  if (!answer.starts_with("HTTP/1.1 200 ") && !answer.starts_with("HTTP/1.1 400 ")) __builtin_trap();
  // Up to the blank line, so the last header line keeps its line end too.
  const std::string_view head = std::string_view(answer).substr(0, answer.find("\r\n\r\n") + 2);
  if (head.find("\r\nCache-Control: no-store\r\n") == std::string_view::npos ||
      head.find("\r\nContent-Type: text/html; charset=utf-8\r\n") == std::string_view::npos)
    __builtin_trap();
  // Inside the card only the heading and the paragraph are markup.
  const auto end = answer.find("</main>", card);
  if (end == std::string::npos) __builtin_trap();
  const std::string_view inside = std::string_view(answer).substr(card, end - card);
  if (count(inside, "<") != 5 || count(inside, "<h1>") != 1 || count(inside, "<p>") != 1) __builtin_trap();
  return 0;
}
