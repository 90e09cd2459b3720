/*
 * Carries direct messages and conversations between the platform's JSON and the rest of the
 * client. A DirectMessage is the shared building block: it appears in a page of messages, as the
 * last message of a conversation summary and inside a notice of a new arrival. The other
 * participant is a UserSearchResult from the social models, so its optional names and avatar apply
 * here too. These are passive values without checks of their own.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/json/record.hpp"
#include "models/social.hpp"

namespace tavonix::models {

struct DirectMessage {
  std::string ID;
  std::string ConversationID;
  std::string SenderID;
  // Plain text as far as this type goes: no length limit or escaping is applied.
  std::string Content;
  std::string CreatedAt;
};

struct ConversationSummary {
  std::string ID;
  UserSearchResult Other;
  std::int64_t UnreadCount = 0;
  // Nullopt is distinct from a message whose content is empty, so check for presence before
  // showing a preview.
  std::optional<DirectMessage> LastMessage;
  std::string CreatedAt;
  std::string UpdatedAt;
};

struct ConversationPage {
  json::List<ConversationSummary> Conversations;
  // A separate number, not tied to the length of the list; code that edits the list has to update
  // it as well.
  std::int64_t Count = 0;
};

struct ConversationSession {
  std::string ConversationID;
};

// NextBefore is worked out by the client from the page, never received.
struct MessagePage {
  json::List<DirectMessage> Messages;
  std::int64_t Count = 0;
  // Nullopt leaves the page without a cursor, which differs from a cursor holding an empty string.
  std::optional<std::string> NextBefore;
};

// A direct message that arrived since the last look at the conversations.
struct IncomingMessageNotice {
  // The message has a ConversationID too. Nothing here keeps the two equal, so whoever builds the
  // notice must fill both.
  std::string ConversationID;
  UserSearchResult Other;
  DirectMessage Message;
};

}  // namespace tavonix::models

namespace tavonix::json {

template <>
inline const auto recordOf<models::DirectMessage> = record<models::DirectMessage>(
    "DirectMessage", field("id", &models::DirectMessage::ID),
    field("conversation_id", &models::DirectMessage::ConversationID),
    field("sender_id", &models::DirectMessage::SenderID), field("content", &models::DirectMessage::Content),
    field("created_at", &models::DirectMessage::CreatedAt));

template <>
inline const auto recordOf<models::ConversationSummary> =
    record<models::ConversationSummary>("ConversationSummary", field("id", &models::ConversationSummary::ID),
                                        field("other", &models::ConversationSummary::Other),
                                        field("unread_count", &models::ConversationSummary::UnreadCount),
                                        field("last_message", &models::ConversationSummary::LastMessage),
                                        field("created_at", &models::ConversationSummary::CreatedAt),
                                        field("updated_at", &models::ConversationSummary::UpdatedAt));

template <>
inline const auto recordOf<models::ConversationPage> = record<models::ConversationPage>(
    "ConversationPage", field("conversations", &models::ConversationPage::Conversations),
    field("count", &models::ConversationPage::Count));

template <>
inline const auto recordOf<models::ConversationSession> = record<models::ConversationSession>(
    "ConversationSession", field("conversation_id", &models::ConversationSession::ConversationID));

// next_before is listed although the client computes it, so that the value is part of the page's
// JSON form.
template <>
inline const auto recordOf<models::MessagePage> = record<models::MessagePage>(
    "MessagePage", field("messages", &models::MessagePage::Messages),
    field("count", &models::MessagePage::Count), field("next_before", &models::MessagePage::NextBefore));

template <>
inline const auto recordOf<models::IncomingMessageNotice> = record<models::IncomingMessageNotice>(
    "IncomingMessageNotice", field("conversation_id", &models::IncomingMessageNotice::ConversationID),
    field("other", &models::IncomingMessageNotice::Other),
    field("message", &models::IncomingMessageNotice::Message));

}  // namespace tavonix::json
