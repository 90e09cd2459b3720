/*
 * Passes direct-message calls on to the customer client. Each method trims its ids, rejects blank
 * required ones, gets a token and a context limited to 15 seconds, and then makes one client call
 * whose result or error is returned unchanged. The local checks come first, so bad input costs
 * neither a token nor a request. The trimmed values are views into the caller's strings and stay
 * valid because those strings outlive the call.
 */
#include "services/message_service.hpp"

#include <chrono>
#include <string_view>
#include <utility>

#include "core/text.hpp"

namespace tavonix::services {
namespace {

using namespace std::chrono_literals;

constexpr auto callLimit = 15s;
constexpr std::size_t contentLimit = 4000;

constexpr char conversationRequired[] = "conversation id required";

}  // namespace

MessageService::MessageService(TokenSource tokenForAPI, api::CustomerClient customer)
    : tokenForAPI_(std::move(tokenForAPI)), customer_(std::move(customer)) {}

Result<models::ConversationSession> MessageService::Open(const std::string& userID) const {
  const std::string_view user = trimSpace(userID);
  if (user.empty()) return fail("user id required");
  auto scope = tokenAndContext(tokenForAPI_, callLimit);
  if (!scope) return fail(scope.error());
  return customer_.OpenConversation(scope->ctx, scope->token, user);
}

Result<models::MessagePage> MessageService::Messages(const std::string& conversationID, std::int64_t limit,
                                                     const std::string& before) const {
  const std::string_view conversation = trimSpace(conversationID);
  if (conversation.empty()) return fail(conversationRequired);
  auto scope = tokenAndContext(tokenForAPI_, callLimit);
  if (!scope) return fail(scope.error());
  // A blank `before` is passed on as empty text and is no error, unlike a blank conversation id.
  // The limit goes to the client unchecked.
  return customer_.ConversationMessages(scope->ctx, scope->token, conversation, limit, trimSpace(before));
}

Result<models::DirectMessage> MessageService::Send(const std::string& conversationID,
                                                   const std::string& content) const {
  const std::string_view conversation = trimSpace(conversationID);
  if (conversation.empty()) return fail(conversationRequired);
  const std::string_view text = trimSpace(content);
  // The length is counted in code points, not bytes: 4000 times "ä" is 8000 bytes of UTF-8 and
  // passes, 4001 fails. The id is checked earlier, so a call with both a blank id and blank
  // content reports the id.
  if (const std::size_t length = codePointCount(text); length < 1 || length > contentLimit)
    return fail("message content must contain 1..4000 characters");
  auto scope = tokenAndContext(tokenForAPI_, callLimit);
  if (!scope) return fail(scope.error());
  return customer_.SendConversationMessage(scope->ctx, scope->token, conversation, text);
}

Status MessageService::MarkRead(const std::string& conversationID) const {
  const std::string_view conversation = trimSpace(conversationID);
  if (conversation.empty()) return fail(conversationRequired);
  auto scope = tokenAndContext(tokenForAPI_, callLimit);
  if (!scope) return fail(scope.error());
  return customer_.MarkConversationRead(scope->ctx, scope->token, conversation);
}

}  // namespace tavonix::services
