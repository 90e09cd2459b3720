/*
 * Runs MessageService against a faked customer API and token source, checking what it sends, what
 * it returns and what it refuses by itself. Each test gives a Fixture its prepared answers, keyed
 * by method and target, takes a service from it and afterwards reads the recorded requests from
 * the same fixture. Together the tests pin the order inside a call: arguments are trimmed and
 * checked first, then a token is fetched, and the request comes last.
 */
#include "services/message_service.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/json/record.hpp"
#include "support/customer_fake.hpp"

namespace tavonix::services {
namespace {

using testing::Answer;

// Each call of service() builds a new MessageService over the same token source and client, so
// counts and requests gather in the fixture and not in the service.
struct Fixture : testing::CustomerFake {
  using CustomerFake::CustomerFake;
  MessageService service() { return MessageService(tokens(), client()); }
};

std::string repeated(std::string_view piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

const char contentError[] = "message content must contain 1..4000 characters";
// The content here stays "Hallo" whatever a test sends, so the send test checks the returned id
// and the request body, not the returned text.
const Answer stored{201, R"({"message":{"id":"msg_1","conversation_id":"conv_1","sender_id":"usr_lena",)"
                         R"("content":"Hallo","created_at":"2026-12-14T20:00:00Z"}})"};

TEST(MessageServiceTest, LocalChecksComeInOrderBeforeTheToken) {
  using Call = std::function<Status(const MessageService&)>;
  // Drops the value of a result and keeps its error, so that calls with different result types fit
  // the one Call signature. MarkRead needs no wrapping, as it returns a Status itself.
  const auto status = [](const auto& result) -> Status {
    if (!result) return fail(result.error());
    return {};
  };
  struct Case {
    const char* name;
    Call call;
    const char* error;
  };
  // With both arguments empty the conversation error wins, which fixes the order of the two
  // checks. The same content error covers too little and too much text, and 4001 umlauts fail just
  // like 4001 letters.
  const Case cases[] = {
      {"open blank", [&](auto& s) { return status(s.Open(" \t")); }, "user id required"},
      {"messages blank", [&](auto& s) { return status(s.Messages(" ", 100, "")); },
       "conversation id required"},
      {"mark blank", [&](auto& s) { return s.MarkRead(""); }, "conversation id required"},
      {"send, both empty", [&](auto& s) { return status(s.Send("", "")); }, "conversation id required"},
      {"send blanks and breaks", [&](auto& s) { return status(s.Send("conv_1", " \n\t\r\n ")); },
       contentError},
      {"send 4001", [&](auto& s) { return status(s.Send("conv_1", repeated("a", 4001))); }, contentError},
      {"send 4001 umlauts", [&](auto& s) { return status(s.Send("conv_1", repeated("\xC3\xBC", 4001))); },
       contentError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f(testing::Answers{});
    const Status result = c.call(f.service());
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().text(), c.error);
    // No token was asked for, so the refusal came from the local check and not from a later step.
    EXPECT_EQ(f.tokenRequests, 0);
    EXPECT_TRUE(f.api.requests().empty());
  }
}

TEST(MessageServiceTest, SendsTheTrimmedTextUpToTheLimitInCodePoints) {
  struct Case {
    const char* name;
    std::string content;
    std::string sent;
  };
  // 4000 umlauts are 8000 bytes; an emoji with a skin tone is two code points.
  const std::string umlauts = repeated("\xC3\xBC", 4000);
  // Each piece is 8 bytes and two code points, so 2000 of them make exactly 4000 code points in
  // 16000 bytes. The blanks the case adds around them must go before counting, or the text would
  // be over the limit.
  const std::string emoji = repeated("\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD", 2000);
  const Case cases[] = {
      {"blanks around", "  Hallo \n", R"({"content":"Hallo"})"},
      {"4000 umlauts", umlauts, R"({"content":")" + umlauts + "\"}"},
      {"2000 emoji of two code points", " " + emoji + " ", R"({"content":")" + emoji + "\"}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f({{"POST /api/v1/conversations/conv_1/messages", stored}});
    const auto message = f.service().Send(" conv_1 ", c.content);
    ASSERT_TRUE(message) << message.error().text();
    EXPECT_EQ(message->ID, "msg_1");
    ASSERT_EQ(f.api.requests().size(), 1u);
    EXPECT_EQ(f.api.requests()[0].body, c.sent);
  }
}

TEST(MessageServiceTest, OpensPagesAndMarksWithTrimmedIds) {
  Fixture f({
      {"POST /api/v1/conversations", {201, R"({"conversation":{"id":"conv_1"}})"}},
      {"GET /api/v1/conversations/conv_1/messages?limit=100",
       {200, R"({"messages":[{"id":"msg_2","created_at":"2026-12-14T19:00:00Z"}],"count":1})"}},
      {"GET /api/v1/conversations/conv_1/messages?before=2026-12-14T19%3A00%3A00Z&limit=50",
       {200, R"({"messages":[],"count":0})"}},
      {"POST /api/v1/conversations/conv_1/read", {204, ""}},
  });
  const MessageService service = f.service();

  const auto session = service.Open(" usr_mia ");
  ASSERT_TRUE(session) << session.error().text();
  EXPECT_EQ(session->ConversationID, "conv_1");
  EXPECT_EQ(f.api.requests().at(0).body, R"({"user_id":"usr_mia"})");

  // A before text of blanks asks for the newest messages.
  const auto newest = service.Messages("conv_1 ", 100, "   ");
  ASSERT_TRUE(newest) << newest.error().text();
  // One message on a page of up to 100 still yields a cursor, while the empty page below yields
  // none.
  ASSERT_TRUE(newest->NextBefore);
  // The cursor is the created_at of the message, trimmed and then escaped: its colons reach the
  // query as %3A.
  const auto older = service.Messages("conv_1", 50, " " + *newest->NextBefore + " ");
  ASSERT_TRUE(older) << older.error().text();
  EXPECT_FALSE(older->NextBefore);

  const Status marked = service.MarkRead("\tconv_1");
  EXPECT_TRUE(marked) << marked.error().text();
  // One token for each of the four calls: Open, Messages twice and MarkRead.
  EXPECT_EQ(f.tokenRequests, 4);
}

TEST(MessageServiceTest, TheTokenErrorIsReturnedUnchanged) {
  Fixture f(testing::Answers{});
  f.token = fail("AUTH_REQUIRED");
  // Both arguments are valid, so the call gets past the local checks and fails at the token,
  // before any request.
  const auto message = f.service().Send("conv_1", "Hallo");
  ASSERT_FALSE(message);
  EXPECT_EQ(message.error().text(), "AUTH_REQUIRED");
  EXPECT_TRUE(f.api.requests().empty());
}

}  // namespace
}  // namespace tavonix::services
