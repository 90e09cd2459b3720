/*
 * Checks the conversation and message calls of CustomerClient against canned answers, covering
 * both the request sent and the value handed back. One table runs through
 * testing::runEndpointCase. A separate test feeds unusable answers to OpenConversation and reads
 * the error text. Both use the same openConversation call, so success and failure are tested on
 * identical input.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/endpoint_case.hpp"

namespace tavonix::api {
namespace {

using testing::asJSON;
using testing::EndpointCase;

// This message has all five fields filled, so it serves both as an answer and as the expected
// output, for the sent message and for last_message in the conversation list.
constexpr const char* messageAnswer =
    R"({"id":"m1","conversation_id":"c1","sender_id":"u1","content":"Hallo","created_at":"2026-05-01T10:00:00Z"})";

// Builds the call for one page of messages. The conversation id is fixed as "c/1", so the rows
// also prove that a slash is escaped to c%2F1 instead of splitting the path.
auto messages(std::int64_t limit, std::string before) {
  // Captured by value because the lambda runs after this function has returned and its parameters
  // are gone.
  return [limit, before](const CustomerClient& c, const Context& ctx) {
    return asJSON(c.ConversationMessages(ctx, "tok", "c/1", limit, before));
  };
}

// Must stay above messagesCases: objects in one source file are initialised in order of
// definition, and the table copies this one.
const testing::EndpointCall openConversation = [](const CustomerClient& c, const Context& ctx) {
  return asJSON(c.OpenConversation(ctx, "tok", "u2"));
};

// The cursor next_before is worked out by the client. For messages dated t2 and then t1 it is t1,
// the created_at of the last entry, and the value in the answer is ignored. An empty page or a
// last message without a time gives null. A before of blanks only is left out, yet " t9" is sent
// untrimmed as +t9. Message limits are held to 1 to 200, so 500 becomes 200 and 0 becomes 1. The
// count is copied, not computed: 9 stays 9 beside two messages. Avatar addresses are trimmed, and
// one starting with // gains https.
const EndpointCase messagesCases[] = {
    {.name = "Conversations normalises the other party's avatar",
     .call = [](const CustomerClient& c,
                const Context& ctx) { return asJSON(c.Conversations(ctx, "tok", 20)); },
     .method = "GET",
     .target = "/api/v1/conversations?limit=20",
     .answer =
         R"({"conversations":[{"id":"c1","other":{"user_id":"u2","avatar_url":" //cdn.example/o.png "},)"
         R"("unread_count":2,"last_message":)" +
         std::string(messageAnswer) + R"(,"created_at":"t0","updated_at":"t1"}],"count":5})",
     .result = R"({"conversations":[{"id":"c1","other":{"user_id":"u2","username":null,"display_name":null,)"
               R"("avatar_url":"https://cdn.example/o.png"},"unread_count":2,"last_message":)" +
               std::string(messageAnswer) + R"(,"created_at":"t0","updated_at":"t1"}],"count":5})",
     .errorPrefix = "conversations request"},
    {.name = "Conversations clamps 0 to 1",
     .call = [](const CustomerClient& c,
                const Context& ctx) { return asJSON(c.Conversations(ctx, "tok", 0)); },
     .method = "GET",
     .target = "/api/v1/conversations?limit=1",
     .answer = R"({"count":0})",
     .result = R"({"conversations":null,"count":0})",
     .errorPrefix = "conversations request"},
    {.name = "OpenConversation returns the id as received",
     .call = openConversation,
     .method = "POST",
     .target = "/api/v1/conversations",
     .body = R"({"user_id":"u2"})",
     .answer = R"({"conversation":{"id":" c1 ","other":{"user_id":"u2"}}})",
     .result = R"({"conversation_id":" c1 "})",
     .errorPrefix = "open conversation"},
    {.name = "ConversationMessages computes next_before from the last message",
     .call = messages(500, "2026-05-01T10:00:00Z"),
     .method = "GET",
     .target = "/api/v1/conversations/c%2F1/messages?before=2026-05-01T10%3A00%3A00Z&limit=200",
     .answer = R"({"messages":[{"id":"m2","created_at":"t2"},{"id":"m1","created_at":"t1"}],"count":9,)"
               R"("next_before":"from-the-platform"})",
     .result =
         R"({"messages":[{"id":"m2","conversation_id":"","sender_id":"","content":"","created_at":"t2"},)"
         R"({"id":"m1","conversation_id":"","sender_id":"","content":"","created_at":"t1"}],"count":9,)"
         R"("next_before":"t1"})",
     .errorPrefix = "conversation messages request"},
    {.name = "ConversationMessages sends no blank before and has no cursor for an empty page",
     .call = messages(0, " \t "),
     .method = "GET",
     .target = "/api/v1/conversations/c%2F1/messages?limit=1",
     .answer = R"({"messages":[],"count":0})",
     .result = R"({"messages":[],"count":0,"next_before":null})",
     .errorPrefix = "conversation messages request"},
    {.name = "ConversationMessages sends before untrimmed and has no cursor without a time",
     .call = messages(30, " t9"),
     .method = "GET",
     .target = "/api/v1/conversations/c%2F1/messages?before=+t9&limit=30",
     .answer = R"({"messages":[{"id":"m1"}],"count":1})",
     .result =
         R"({"messages":[{"id":"m1","conversation_id":"","sender_id":"","content":"","created_at":""}],)"
         R"("count":1,"next_before":null})",
     .errorPrefix = "conversation messages request"},
    {.name = "SendConversationMessage",
     .call = [](const CustomerClient& c,
                const Context& ctx) { return asJSON(c.SendConversationMessage(ctx, "tok", "c1", "Hallo")); },
     .method = "POST",
     .target = "/api/v1/conversations/c1/messages",
     .body = R"({"content":"Hallo"})",
     .answer = R"({"message":)" + std::string(messageAnswer) + "}",
     .status = 201,
     .result = messageAnswer,
     .errorPrefix = "send conversation message"},
    {.name = "MarkConversationRead",
     .call = [](const CustomerClient& c,
                const Context& ctx) { return asJSON(c.MarkConversationRead(ctx, "tok", "c1")); },
     .method = "POST",
     .target = "/api/v1/conversations/c1/read",
     .answer = "",
     .status = 204,
     .result = "null",
     .errorPrefix = "mark conversation read"},
};

TEST(MessagesEndpointsTest, Table) {
  for (const EndpointCase& row : messagesCases) testing::runEndpointCase(row);
}

// An id counts as missing when it is absent, null or blank, including the Unicode blanks U+00A0
// and U+3000. Trimming serves this check alone, since the table expects " c1 " to come back with
// its spaces.
TEST(OpenConversationTest, AnswerWithoutAnIdFails) {
  const std::string answers[] = {
      R"({"conversation":{"id":"   "}})",
      R"({"conversation":{"id":"\u00a0\u3000"}})",
      R"({"conversation":{"id":null}})",
      R"({"conversation":{}})",
      "{}",
  };
  for (const std::string& answer : answers) {
    // Names the answer in a failure message, as the assertions below look the same for each pass
    // of the loop.
    SCOPED_TRACE(answer);
    // The status is 200, so the error can only come from the content of the answer.
    const auto session = testing::callAnswered(openConversation, 200, answer);
    // Stops the test here if the call succeeded, because there would be no error to read on the
    // next line.
    ASSERT_FALSE(session);
    EXPECT_EQ(session.error().text(), "open conversation: missing conversation id");
  }
}

}  // namespace
}  // namespace tavonix::api
