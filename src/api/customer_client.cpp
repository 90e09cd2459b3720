/*
 * Turns calls on the customer API into HTTP requests and sorts the answers into results and
 * errors. The write helpers and getBinary go through request, which sets the headers, serialises
 * an optional JSON body, sends through exchange and lets checkStatus turn a non-2xx answer into an
 * error. A response that request returns as a success is therefore a 2xx answer. URLs are built
 * beforehand: url joins base and path, while encodeQuery sorts and escapes the parameters.
 */
#include "api/customer_client.hpp"

#include <algorithm>
#include <utility>

#include "api/api_error.hpp"
#include "api/capped_exchange.hpp"
#include "core/base64.hpp"
#include "core/text.hpp"

namespace tavonix::api {

namespace {

// Explicit ASCII ranges keep the result independent of the locale, which isalnum would not.
bool isUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
         c == '.' || c == '~';
}

// The unsigned parameter keeps both indexes within 0 to 15; a signed char from 0x80 up would shift
// to a negative value. For '/', 0x2F, the digits are '2' and 'F', giving "%2F".
void appendEscaped(std::string& out, unsigned char c) {
  constexpr std::string_view hex = "0123456789ABCDEF";
  out += '%';
  out += hex[c >> 4];
  out += hex[c & 0x0F];
}

std::string escapeQueryComponent(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const unsigned char c : text) {
    if (isUnreserved(c)) {
      out += static_cast<char>(c);
    } else if (c == ' ') {
      // A literal '+' takes the escape branch instead, so "a b+c" becomes "a+b%2Bc" and the two
      // stay distinct.
      out += '+';
    } else {
      appendEscaped(out, c);
    }
  }
  return out;
}

}  // namespace

// '/', '?', '#' and '%' are escaped, so an identifier holding them stays one segment. Escape once
// only: "a b" gives "a%20b", and a second pass gives "a%2520b".
std::string escapePathSegment(std::string_view segment) {
  constexpr std::string_view kept = "$&+:=@";
  std::string out;
  out.reserve(segment.size());
  for (const unsigned char c : segment) {
    if (isUnreserved(c) || kept.find(static_cast<char>(c)) != std::string_view::npos) {
      out += static_cast<char>(c);
    } else {
      appendEscaped(out, c);
    }
  }
  return out;
}

std::string encodeQuery(QueryParams params) {
  std::ranges::stable_sort(params, {}, &QueryParams::value_type::first);
  std::string out;
  for (const auto& [key, value] : params) {
    // Each pair adds at least "=", so an empty out means the first pair even if that pair's key is
    // empty.
    if (!out.empty()) out += '&';
    out += escapeQueryComponent(key);
    out += '=';
    out += escapeQueryComponent(value);
  }
  return out;
}

Body::Body(std::initializer_list<std::pair<const std::string, json::Value>> members)
    : Body(std::map<std::string, json::Value>(members)) {}

Body::Body(const std::map<std::string, json::Value>& members) {
  json::Object object(members.begin(), members.end());
  value_ = json::Value(std::move(object));
}

CustomerClient::CustomerClient(std::string baseURL) : baseURL_(std::move(baseURL)) {}

std::string CustomerClient::url(std::string_view path) const {
  return baseURL_ + std::string(path);
}

std::string CustomerClient::url(std::string_view path, QueryParams query) const {
  return url(path) + "?" + encodeQuery(std::move(query));
}

std::optional<std::string> CustomerClient::normalisePublicURL(const std::optional<std::string>& value) const {
  if (!value) return std::nullopt;
  const std::string_view text = trimSpace(*value);
  if (text.empty()) return std::nullopt;
  // Must precede the "/" test, which "//host/x" would also pass.
  if (text.starts_with("//")) return "https:" + std::string(text);
  if (text.starts_with("/")) {
    const std::string_view base = std::string_view(baseURL_).substr(0, baseURL_.find_last_not_of('/') + 1);
    return std::string(base) + std::string(text);
  }
  return std::string(text);
}

Status CustomerClient::sendJSON(const Context& ctx, Method method, const std::string& url,
                                std::string_view token) const {
  auto answer = request(ctx, methodName(method), url, token, nullptr, "application/json");
  if (!answer) return fail(answer.error());
  return {};
}

Status CustomerClient::sendJSON(const Context& ctx, Method method, const std::string& url,
                                std::string_view token, const Body& body) const {
  auto answer = request(ctx, methodName(method), url, token, &body, "application/json");
  if (!answer) return fail(answer.error());
  return {};
}

Result<BinaryPayload> CustomerClient::getBinary(const Context& ctx, const std::string& url,
                                                std::string_view token) const {
  auto answer = request(ctx, "GET", url, token, nullptr, "*/*");
  if (!answer) return fail(answer.error());
  return BinaryPayload{std::string(answer->header("Content-Type").value_or("")), encodeBase64(answer->body)};
}

Result<http::Response> CustomerClient::exchange(const Context& ctx, const http::Request& request) const {
  return exchangeCappingErrors(http_, ctx, request);
}

Status CustomerClient::checkStatus(const http::Response& answer) {
  // Integer division: 204 gives 2 and succeeds, 304 gives 3 and fails.
  if (answer.status / 100 == 2) return {};
  return fail(decodeAPIError(answer.status, answer.body));
}

std::string CustomerClient::methodName(Method method) {
  switch (method) {
    case Method::Post:
      return "POST";
    case Method::Put:
      return "PUT";
    case Method::Patch:
      return "PATCH";
    case Method::Delete:
      return "DELETE";
  }
  // Reaching this is undefined behaviour, so a new Method value needs its own case above.
  std::unreachable();
}

Result<http::Response> CustomerClient::request(const Context& ctx, std::string method, const std::string& url,
                                               std::string_view token, const Body* body,
                                               std::string_view accept) const {
  http::Request request{std::move(method), url, {}, std::nullopt};
  if (!token.empty()) request.headers.emplace_back("Authorization", "Bearer " + std::string(token));
  if (body != nullptr) {
    request.headers.emplace_back("Content-Type", "application/json");
    request.body = json::write(body->value());
  }
  request.headers.emplace_back("Accept", std::string(accept));
  auto answer = exchange(ctx, request);
  if (!answer) return fail(answer.error());
  // Checked here so that callers decode or encode only the body of a 2xx answer.
  if (auto status = checkStatus(*answer); !status) return fail(status.error());
  return answer;
}

}  // namespace tavonix::api
