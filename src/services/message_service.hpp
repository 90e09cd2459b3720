#pragma once

#include <cstdint>
#include <string>

#include "api/customer_client.hpp"
#include "core/error.hpp"
#include "models/messages.hpp"
#include "services/preamble.hpp"

namespace tavonix::services {

// The bound service behind direct messages between friends. It keeps
// nothing between calls; new messages are the notification service's
// concern. Ids and texts are trimmed before they are checked and sent, and a
// failed check asks for no token.
class MessageService {
 public:
  MessageService(TokenSource tokenForAPI, api::CustomerClient customer);

  // Opens or finds the conversation with the user.
  Result<models::ConversationSession> Open(const std::string& userID) const;
  // A page of messages older than `before` (the newest when it is blank);
  // the client clamps the limit.
  Result<models::MessagePage> Messages(const std::string& conversationID, std::int64_t limit,
                                       const std::string& before) const;
  // Content of 1 to 4000 code points after trimming; the trimmed text is sent.
  Result<models::DirectMessage> Send(const std::string& conversationID, const std::string& content) const;
  Status MarkRead(const std::string& conversationID) const;

 private:
  TokenSource tokenForAPI_;
  api::CustomerClient customer_;
};

}  // namespace tavonix::services
