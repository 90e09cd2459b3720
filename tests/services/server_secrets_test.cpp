// ServerService and the server password: the version sent back, clearing,
// and no password or SFTP secret in any error text.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/json/record.hpp"
#include "services/server_fixture.hpp"
#include "services/server_service.hpp"
#include "support/endpoint_case.hpp"

namespace tavonix::services {
namespace {

using namespace server_test;
using testing::asJSON;

TEST(ServerPasswordTest, SendsTheParsedVersionAndClearsWithoutAPassword) {
  struct Case {
    const char* name;
    std::string version;
    std::string password;
    bool clear;
    std::string body;  // with the key written as KEY
  };
  const Case cases[] = {
      {"null version", "null", "Geheim-42", false,
       R"({"expected_version":null,"idempotency_key":"KEY","password":"Geheim-42"})"},
      {"number", "7", "Geheim-42", false,
       R"({"expected_version":7,"idempotency_key":"KEY","password":"Geheim-42"})"},
      {"text", R"( "rev-7" )", "Geheim-42", false,
       R"({"expected_version":"rev-7","idempotency_key":"KEY","password":"Geheim-42"})"},
      // Digits beyond a double's precision go back unchanged.
      {"long number", "12345678901234567890", "Geheim-42", false,
       R"({"expected_version":12345678901234567890,"idempotency_key":"KEY","password":"Geheim-42"})"},
      // Not trimmed: a password of blanks is the platform's to judge.
      {"blanks", "7", "   ", false, R"({"expected_version":7,"idempotency_key":"KEY","password":"   "})"},
      {"surrounding blanks", "7", " Geheim 42 ", false,
       R"({"expected_version":7,"idempotency_key":"KEY","password":" Geheim 42 "})"},
      // Clearing ignores whatever was typed.
      {"clear with a password", "7", "Geheim-42", true,
       R"({"clear":true,"expected_version":7,"idempotency_key":"KEY"})"},
      {"clear without a password", "null", "", true,
       R"({"clear":true,"expected_version":null,"idempotency_key":"KEY"})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f({{detailTarget, {200, detailJSON(false, "stopped", "")}},
               {"PUT " + serverPath + "/secrets/server-password",
                {200, R"({"server_password":{"configured":false,"version":9},"applied":false})"}}});
    const auto status = f.service().UpdatePassword("srv_1", c.version, c.password, c.clear);
    ASSERT_TRUE(status) << status.error().text();
    EXPECT_EQ(status->Version, json::Value(9));
    const auto requests = f.api.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(keyless(requests[1].body), c.body);
  }
}

// Every error text of a failing call, to be searched for a secret.
std::vector<std::string> errorsOf(const std::vector<std::pair<Answers, Call>>& runs) {
  std::vector<std::string> errors;
  for (const auto& [answers, call] : runs) {
    Fixture f(answers);
    const auto result = call(f.service());
    EXPECT_FALSE(result);
    if (!result) errors.push_back(result.error().text());
  }
  return errors;
}

TEST(ServerPasswordTest, NoPasswordOrKeyReachesAnErrorText) {
  const std::string secret = "Geheim-Passwort-42";
  const std::string passwordTarget = "PUT " + serverPath + "/secrets/server-password";
  const Answer stopped{200, detailJSON(false, "stopped", "")};
  const auto update = [&](std::string id, std::string version) -> Call {
    return [=](const ServerService& s) { return asJSON(s.UpdatePassword(id, version, secret, false)); };
  };
  const auto reveal = [](const ServerService& s) { return asJSON(s.SFTPPassword("srv_1")); };
  const auto key = [](const ServerService& s) { return asJSON(s.DownloadSFTPKey("srv_1")); };
  const std::string revealTarget = "GET " + serverPath + "/sftp/password";
  const std::string keyTarget = "GET " + serverPath + "/sftp/key";
  const std::vector<std::pair<Answers, Call>> runs = {
      // Refused here.
      {{}, update(" ", "7")},
      {{}, update("srv_1", "")},
      {{}, update("srv_1", secret)},
      {{{detailTarget, notFound}}, update("srv_1", "7")},
      {{{detailTarget, {200, detailJSON(true, "running", "")}}}, update("srv_1", "7")},
      // Refused by the platform: its own words, and nothing of ours around them.
      {{{detailTarget, stopped},
        {passwordTarget, {409, R"({"error":{"code":"PASSWORD_VERSION_CONFLICT","message":"changed"}})"}}},
       update("srv_1", "7")},
      {{{detailTarget, stopped},
        {passwordTarget, {400, R"({"error":{"code":"PASSWORD_INVALID","message":"4 to 64 characters"}})"}}},
       update("srv_1", "7")},
      // A body that is no error envelope is not quoted.
      {{{detailTarget, stopped}, {passwordTarget, {500, "password=" + secret, "text/plain"}}},
       update("srv_1", "7")},
      // Answers that cannot be read are not quoted either.
      {{{detailTarget, stopped}, {passwordTarget, {200, R"({"server_password":")" + secret + "\n\"}"}}},
       update("srv_1", "7")},
      {{{detailTarget, stopped},
        {passwordTarget, {200, R"({"server_password":{"configured":")" + secret + "\"}}"}}},
       update("srv_1", "7")},
      // The SFTP password and key as the platform would send them, in answers that fail.
      {{{revealTarget, {409, R"({"error":{"code":"SFTP_PASSWORD_UNAVAILABLE","message":"none"}})"}}}, reveal},
      {{{revealTarget, {200, R"({"credential":{"kind":"ssh_key","value":")" + secret + "\"}}"}}}, reveal},
      {{{revealTarget, {200, R"({"credential":{"kind":"sftp_password","value":[")" + secret + "\"]}}"}}},
       reveal},
      {{{revealTarget, {200, R"({"credential":{"kind":"sftp_password","value":")" + secret + "\"}"}}},
       reveal},
      {{{revealTarget, {200, R"({"credential":{"kind":"sftp_password","value":")" + secret + "\t\"}}"}}},
       reveal},
      {{{revealTarget, {500, "value=" + secret, "text/plain"}}}, reveal},
      {{{keyTarget, {404, "-----BEGIN " + secret + "-----", "application/x-pem-file"}}}, key},
  };
  const std::vector<std::string> errors = errorsOf(runs);
  EXPECT_EQ(errors.size(), runs.size());
  for (const std::string& error : errors) {
    EXPECT_EQ(error.find(secret), std::string::npos) << error;
    // Not even a good part of it.
    EXPECT_EQ(error.find(secret.substr(0, 8)), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace tavonix::services
