/*
 * Checks the incremental parser that turns a server-sent event stream into one realtime signal. A
 * table gives each body and its outcome, which is an event, a rejected line or the end of the
 * stream, and every body is fed in several piece sizes. Two further tests cover input after the
 * first event and the identity of the end-of-stream error.
 */
#include "api/sse_reader.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tavonix::api {
namespace {

// At most one of event and error is set. With neither, the row expects the shared end-of-stream
// error.
struct SSECase {
  std::string name;
  std::string body;
  // The event the body yields; nullopt when the body ends without one.
  std::optional<models::RealtimeSignal> event;
  // The error text when a line is rejected.
  std::optional<std::string> error;
};

const std::string longLine(sseLineLimit - 6, 'x');  // "data: " + this = the limit

// longLine must stay defined above, as objects at namespace scope are initialised in order. A
// sequence of 7 in a row means that no usable id arrived and the starting value was kept, as with
// "12x" or a number beyond 64 bits. The unfinished row has no line end, so an overlong line must
// be refused without waiting for one.
const SSECase sseCases[] = {
    {"IdAndEvent", "id: 42\nevent: presence\n\n", models::RealtimeSignal{42, "presence"}, {}},
    {"CommentsAndBlankLinesNeverEndAWait", ": hi\n\n:\n\n\n: still here\n", std::nullopt, {}},
    {"CommentBeforeEvent", ": ping\nid: 3\n\n", models::RealtimeSignal{3, ""}, {}},
    {"DataOnlyKeepsAfterAndEmptyType", "data: {\"x\":1}\n\n", models::RealtimeSignal{7, ""}, {}},
    {"DataWithoutBlank", "data:x\n\n", models::RealtimeSignal{7, ""}, {}},
    {"LastIdAndEventWin", "id: 1\nevent: a\nid: 9\nevent: b\n\n", models::RealtimeSignal{9, "b"}, {}},
    {"OnlyOneBlankRemoved", "event:  spaced\ndata\n\n", models::RealtimeSignal{7, " spaced"}, {}},
    {"LineWithoutColonIsAName", "data\n\n", models::RealtimeSignal{7, ""}, {}},
    {"NameWithoutColonOtherThanData", "event\nretry\n\nid:5\n\n", models::RealtimeSignal{5, ""}, {}},
    {"UnknownFieldsIgnored", "retry: 1000\n\nfoo: bar\n\nevent: x\n\n", models::RealtimeSignal{7, "x"}, {}},
    {"EmptyEventValueAloneIsSkipped", "event:\n\nid: 8\n\n", models::RealtimeSignal{8, ""}, {}},
    {"IdThatDoesNotParse", "id: abc\nevent: friend\n\n", models::RealtimeSignal{7, "friend"}, {}},
    {"IdOutOfRange", "id: 99999999999999999999\n\n", models::RealtimeSignal{7, ""}, {}},
    {"IdWithTrailingText", "id: 12x\n\n", models::RealtimeSignal{7, ""}, {}},
    {"NegativeId", "id: -4\n\n", models::RealtimeSignal{-4, ""}, {}},
    {"CRLF", "id: 11\r\nevent: status\r\n\r\n", models::RealtimeSignal{11, "status"}, {}},
    {"OnlyOneCRRemoved", "event: a\r\r\n\n", models::RealtimeSignal{7, "a\r"}, {}},
    {"FirstEventOnly", "id: 1\n\nid: 2\n\n", models::RealtimeSignal{1, ""}, {}},
    {"EndMidEvent", "id: 5\nevent: presence\n", std::nullopt, {}},
    {"EndWithoutLineEnd", "id: 5\n", std::nullopt, {}},
    {"LineAtTheLimit", "data: " + longLine + "\n\n", models::RealtimeSignal{7, ""}, {}},
    {"LineOverTheLimit", "data: " + longLine + "x\n\n", std::nullopt,
     "event stream line longer than 262144 bytes"},
    {"UnfinishedLineOverTheLimit", "data: " + longLine + "xy", std::nullopt,
     "event stream line longer than 262144 bytes"},
};

// Feeds the body in pieces of the given size: the result must not depend on
// how the body arrives.
Result<models::RealtimeSignal> readAll(const std::string& body, std::size_t piece) {
  // The starting position 7 is what the table expects wherever a body brings no valid id.
  SSEReader reader(7);
  // Feeding stops as soon as feed returns false, on an event or a rejected line. substr shortens
  // the last piece by itself.
  for (std::size_t at = 0; at < body.size() && reader.feed(std::string_view(body).substr(at, piece));
       at += piece) {
  }
  return reader.result();
}

TEST(SSEReaderTest, Table) {
  for (const SSECase& row : sseCases) {
    // Single bytes split each line end and field name, 5 cuts lines at shifting places, and the
    // last size delivers the body whole.
    for (const std::size_t piece : {std::size_t{1}, std::size_t{5}, std::size_t{4096}, row.body.size()}) {
      SCOPED_TRACE(row.name + " in pieces of " + std::to_string(piece));
      auto result = readAll(row.body, piece);
      if (row.event) {
        ASSERT_TRUE(result.has_value()) << result.error().text();
        EXPECT_EQ(result->Sequence, row.event->Sequence);
        EXPECT_EQ(result->Type, row.event->Type);
      } else if (row.error) {
        ASSERT_FALSE(result.has_value());
        EXPECT_EQ(result.error().text(), *row.error);
      } else {
        ASSERT_FALSE(result.has_value());
        EXPECT_TRUE(result.error().same(sseStreamEndedError())) << result.error().text();
      }
    }
  }
}

TEST(SSEReaderTest, StopsAtTheFirstEvent) {
  SSEReader reader(0);
  EXPECT_TRUE(reader.feed("id: 1\n"));
  // The leading line end completes event 1, so feed returns false and the id: 2 in the same piece
  // must be ignored.
  EXPECT_FALSE(reader.feed("\nid: 2\n\n"));
  EXPECT_FALSE(reader.feed("id: 3\n\n"));
  ASSERT_TRUE(reader.result().has_value());
  EXPECT_EQ(reader.result()->Sequence, 1);
}

TEST(SSEReaderTest, StreamEndedIsOneSharedValue) {
  EXPECT_TRUE(sseStreamEndedError().same(sseStreamEndedError()));
  // Errors match by identity and not by text: a new error with the same words is a different one,
  // while wrapping the shared value keeps it recognisable through is.
  EXPECT_FALSE(Error::code(sseStreamEndedError().text()).is(sseStreamEndedError()));
  EXPECT_TRUE(Error::wrap("outer", sseStreamEndedError()).is(sseStreamEndedError()));
}

}  // namespace
}  // namespace tavonix::api
