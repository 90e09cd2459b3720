/*
 * Handles direct messages: listing conversations, opening one, paging through its messages,
 * sending a message and marking a conversation as read. Opening a conversation yields the ID that
 * the message calls then put into their URLs. Message paging is driven by the caller, who passes
 * the NextBefore value of one page as before in the next request.
 */
#include <string>
#include <utility>

#include "api/customer_client.hpp"
#include "api/query_bounds.hpp"
#include "core/text.hpp"

namespace tavonix::api {
namespace {

// Only the ID is taken from the conversation object, since that is all the session result needs.
struct ConversationRef {
  std::string ID;
};

struct ConversationEnvelope {
  ConversationRef Conversation;
};

// Holds the wire form of a page; the cursor for the next page is not part of it and is worked out
// after decoding.
struct MessagesEnvelope {
  json::List<models::DirectMessage> Messages;
  std::int64_t Count = 0;
};

struct MessageEnvelope {
  models::DirectMessage Message;
};

}  // namespace
}  // namespace tavonix::api

namespace tavonix::json {

template <>
inline const auto recordOf<api::ConversationRef> =
    record<api::ConversationRef>("conversationRef", field("id", &api::ConversationRef::ID));

template <>
inline const auto recordOf<api::ConversationEnvelope> = record<api::ConversationEnvelope>(
    "conversationEnvelope", field("conversation", &api::ConversationEnvelope::Conversation));

template <>
inline const auto recordOf<api::MessagesEnvelope> =
    record<api::MessagesEnvelope>("messagesEnvelope", field("messages", &api::MessagesEnvelope::Messages),
                                  field("count", &api::MessagesEnvelope::Count));

template <>
inline const auto recordOf<api::MessageEnvelope> =
    record<api::MessageEnvelope>("messageEnvelope", field("message", &api::MessageEnvelope::Message));

}  // namespace tavonix::json

namespace tavonix::api {

Result<models::ConversationPage> CustomerClient::Conversations(const Context& ctx, std::string_view token,
                                                               std::int64_t limit) const {
  auto page = getJSON<models::ConversationPage>(
      ctx, url("/api/v1/conversations", {{"limit", boundedParam(limit, 1, 200)}}), token);
  if (!page) return failWrapped("conversations request", page.error());
  // The list is optional and may be absent, so it is tested before it is dereferenced.
  if (page->Conversations) {
    // Iterating by non-const reference makes the normalised avatar URLs land in the page that is
    // returned.
    for (models::ConversationSummary& conversation : *page->Conversations) {
      conversation.Other.AvatarURL = normalisePublicURL(conversation.Other.AvatarURL);
    }
  }
  return page;
}

Result<models::ConversationSession> CustomerClient::OpenConversation(const Context& ctx,
                                                                     std::string_view token,
                                                                     std::string_view userID) const {
  auto answer = sendJSONDecode<ConversationEnvelope>(ctx, Method::Post, url("/api/v1/conversations"), token,
                                                     Body{{"user_id", userID}});
  if (!answer) return failWrapped("open conversation", answer.error());
  // A blank ID counts as a failure even though the call succeeded. Passing an empty one on would
  // later build "/api/v1/conversations//messages". Trimming serves only this test, and the ID is
  // returned as received.
  if (trimSpace(answer->Conversation.ID).empty()) return fail("open conversation: missing conversation id");
  return models::ConversationSession{std::move(answer->Conversation.ID)};
}

Result<models::MessagePage> CustomerClient::ConversationMessages(const Context& ctx, std::string_view token,
                                                                 std::string_view conversationID,
                                                                 std::int64_t limit,
                                                                 std::string_view before) const {
  QueryParams query{{"limit", boundedParam(limit, 1, 200)}};
  // A missing or blank cursor leaves the parameter out, which requests a page without a starting
  // point. Otherwise the value is sent unchanged.
  if (!trimSpace(before).empty()) query.emplace_back("before", before);
  auto answer = getJSON<MessagesEnvelope>(
      ctx, url("/api/v1/conversations/" + escapePathSegment(conversationID) + "/messages", std::move(query)),
      token);
  if (!answer) return failWrapped("conversation messages request", answer.error());
  // The messages are moved out of answer here, so the checks below must look at page and not at
  // answer.
  models::MessagePage page{std::move(answer->Messages), answer->Count, std::nullopt};
  // The cursor is the CreatedAt of the last message in the order received. If the entries carry
  // "t3", "t2" and "t1", NextBefore becomes "t1". An absent or empty list, or a last entry without
  // a timestamp, leaves it unset, so the caller has no cursor to continue with.
  if (page.Messages && !page.Messages->empty() && !page.Messages->back().CreatedAt.empty()) {
    page.NextBefore = page.Messages->back().CreatedAt;
  }
  return page;
}

Result<models::DirectMessage> CustomerClient::SendConversationMessage(const Context& ctx,
                                                                      std::string_view token,
                                                                      std::string_view conversationID,
                                                                      std::string_view content) const {
  auto answer = sendJSONDecode<MessageEnvelope>(
      ctx, Method::Post, url("/api/v1/conversations/" + escapePathSegment(conversationID) + "/messages"),
      token, Body{{"content", content}});
  if (!answer) return failWrapped("send conversation message", answer.error());
  return std::move(answer->Message);
}

Status CustomerClient::MarkConversationRead(const Context& ctx, std::string_view token,
                                            std::string_view conversationID) const {
  // Uses sendJSON, not the decoding variant, so no envelope is needed and only success or failure
  // is reported.
  auto status = sendJSON(ctx, Method::Post,
                         url("/api/v1/conversations/" + escapePathSegment(conversationID) + "/read"), token);
  if (!status) return failWrapped("mark conversation read", status.error());
  return {};
}

}  // namespace tavonix::api
