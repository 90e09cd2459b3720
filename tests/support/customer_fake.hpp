#pragma once

// A customer API that answers by "<method> <target>" (the target as sent,
// path and query), with a token source that counts its requests: what the
// tests of the thin domain services share.

#include <atomic>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "api/customer_client.hpp"
#include "core/error.hpp"
#include "services/preamble.hpp"
#include "support/fake_server.hpp"

namespace tavonix::testing {

struct Answer {
  int status = 200;
  std::string body;
  std::string contentType = "application/json";
};
using Answers = std::map<std::string, Answer>;

inline const Answer notFound{404, R"({"error":{"code":"NOT_FOUND","message":"gone"}})"};

struct CustomerFake {
  FakeServer api;
  std::atomic<int> tokenRequests = 0;
  Result<std::string> token = std::string("tok");

  // Anything not in answers gets the fallback.
  explicit CustomerFake(Answers answers, Answer fallback = notFound)
      : api([answers = std::move(answers), fallback](const RecordedRequest& request,
                                                     httplib::Response& response) {
          const auto found = answers.find(request.method + " " + request.target);
          const Answer& answer = found == answers.end() ? fallback : found->second;
          response.status = answer.status;
          response.set_content(answer.body, answer.contentType);
        }) {}

  services::TokenSource tokens() {
    return [this] {
      ++tokenRequests;
      return token;
    };
  }
  api::CustomerClient client() const { return api::CustomerClient(api.url()); }

  // "<method> <target>" of every request, in the order they came.
  std::vector<std::string> sent() const {
    std::vector<std::string> seen;
    for (const auto& request : api.requests()) seen.push_back(request.method + " " + request.target);
    return seen;
  }
};

}  // namespace tavonix::testing
