#include <gtest/gtest.h>

#include "support/endpoint_case.hpp"

namespace tavonix::api {
namespace {

using testing::asJSON;
using testing::EndpointCase;

const EndpointCase accountCases[] = {
    {.name = "AccountProfile",
     .call = [](const CustomerClient& c, const Context& ctx) { return asJSON(c.AccountProfile(ctx, "tok")); },
     .method = "GET",
     .target = "/api/v1/account/profile",
     .answer = R"({"profile":{"id":"u1","email":"a@b.de","avatar_url":" /media/a.png "}})",
     .result = std::nullopt,
     .errorPrefix = "account profile request"},
};

TEST(AccountEndpointsTest, Table) {
  for (const EndpointCase& row : accountCases) testing::runEndpointCase(row);
}

}  // namespace
}  // namespace tavonix::api
