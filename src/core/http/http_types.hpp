#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavonix::http {

// Header names compare ignoring ASCII letter case.
bool headerNameEquals(std::string_view a, std::string_view b);

// Header lines in the order they are sent or were received.
using Headers = std::vector<std::pair<std::string, std::string>>;

struct Request {
  std::string method = "GET";
  std::string url;
  Headers headers;
  // Sent with a known length. POST, PUT and PATCH without one send an empty
  // body with "Content-Length: 0"; other methods send none.
  std::optional<std::string> body;
};

// Status line and headers of the final answer (after followed redirects).
struct ResponseHead {
  int status = 0;
  Headers headers;

  // The first value of the header, names compared ignoring ASCII letter case.
  std::optional<std::string_view> header(std::string_view name) const;
};

struct Response : ResponseHead {
  std::string body;
};

}  // namespace tavonix::http
