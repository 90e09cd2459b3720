#pragma once

#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/context.hpp"
#include "core/error.hpp"
#include "core/http/http_client.hpp"
#include "core/json/record.hpp"
#include "tavonix/build_config.hpp"

namespace tavonix::api {

// A download: the answer's Content-Type and its body in standard Base64.
struct BinaryPayload {
  std::string ContentType;
  std::string DataBase64;
};

}  // namespace tavonix::api

namespace tavonix::json {

template <>
inline const auto recordOf<api::BinaryPayload> =
    record<api::BinaryPayload>("BinaryPayload", field("content_type", &api::BinaryPayload::ContentType),
                               field("data_base64", &api::BinaryPayload::DataBase64));

}  // namespace tavonix::json

namespace tavonix::api {

using QueryParams = std::vector<std::pair<std::string, std::string>>;

// One identifier as a path segment: letters, digits and "-_.~$&+:=@" stay,
// every other byte becomes "%XX" (upper-case hex).
std::string escapePathSegment(std::string_view segment);
// "k=v&k2=v2" sorted by key (stable for equal keys); letters, digits and
// "-_.~" stay, a blank becomes "+", every other byte "%XX".
std::string encodeQuery(QueryParams params);

// The methods of a write.
enum class Method { Post, Put, Patch, Delete };

// A JSON request body: a record (members in declaration order) or key/value
// members (written with their keys in ascending order).
class Body {
 public:
  Body(std::initializer_list<std::pair<const std::string, json::Value>> members);
  Body(const std::map<std::string, json::Value>& members);
  template <json::Record R>
  Body(const R& record) : value_(json::toValue(record)) {}

  const json::Value& value() const { return value_; }

 private:
  json::Value value_;
};

// The typed client of the customer API. Immutable after construction and safe
// for concurrent use; every instance has its own HTTP client (20 seconds per
// exchange). Endpoint operations are built on the request helpers below:
//
//   auto answer = getJSON<ProfileEnvelope>(ctx, url("/api/v1/account/profile"), token);
//   if (!answer) return failWrapped("account profile request", answer.error());
class CustomerClient {
 public:
  explicit CustomerClient(std::string baseURL = std::string(build::apiBaseURL));

  // The base URL followed by path (which begins with "/api/v1/"); identifiers
  // in it must already be escaped with escapePathSegment.
  std::string url(std::string_view path) const;
  // The same with "?" and the encoded query.
  std::string url(std::string_view path, QueryParams query) const;

  // Makes an avatar URL from the API absolute: "//host/x" gets "https:", "/x"
  // gets the base URL; blank or absent gives absent; others stay as trimmed.
  std::optional<std::string> normalisePublicURL(const std::optional<std::string>& value) const;

 protected:
  // GET answering JSON, decoded into T. An empty token sends no Authorization.
  template <class T>
  Result<T> getJSON(const Context& ctx, const std::string& url, std::string_view token) const {
    auto answer = request(ctx, "GET", url, token, nullptr, "application/json");
    if (!answer) return fail(answer.error());
    return decodeAnswer<T>(answer->body);
  }

  // A write answering JSON, decoded into T.
  template <class T>
  Result<T> sendJSONDecode(const Context& ctx, Method method, const std::string& url,
                           std::string_view token) const {
    auto answer = request(ctx, methodName(method), url, token, nullptr, "application/json");
    if (!answer) return fail(answer.error());
    return decodeAnswer<T>(answer->body);
  }
  template <class T>
  Result<T> sendJSONDecode(const Context& ctx, Method method, const std::string& url, std::string_view token,
                           const Body& body) const {
    auto answer = request(ctx, methodName(method), url, token, &body, "application/json");
    if (!answer) return fail(answer.error());
    return decodeAnswer<T>(answer->body);
  }

  // A write whose answer body is ignored; every 2xx status is success.
  Status sendJSON(const Context& ctx, Method method, const std::string& url, std::string_view token) const;
  Status sendJSON(const Context& ctx, Method method, const std::string& url, std::string_view token,
                  const Body& body) const;

  // A download, held in memory.
  Result<BinaryPayload> getBinary(const Context& ctx, const std::string& url, std::string_view token) const;

  // One exchange for requests the helpers do not form (the multipart avatar
  // upload). Only transport failures are errors; a 2xx body is read in full,
  // any other only as far as decodeAPIError looks. checkStatus tells them apart.
  Result<http::Response> exchange(const Context& ctx, const http::Request& request) const;
  // Success for a 2xx answer, otherwise the answer's APIError.
  static Status checkStatus(const http::Response& answer);

 private:
  static std::string methodName(Method method);
  // Forms and sends the request; a non-2xx answer becomes its APIError.
  Result<http::Response> request(const Context& ctx, std::string method, const std::string& url,
                                 std::string_view token, const Body* body, std::string_view accept) const;

  template <class T>
  static Result<T> decodeAnswer(std::string_view body) {
    auto decoded = json::decode<T>(body, json::Trailing::Ignore);
    if (!decoded) return failWrapped("decode response", decoded.error());
    return decoded;
  }

  std::string baseURL_;
  http::HttpClient http_;
};

}  // namespace tavonix::api
