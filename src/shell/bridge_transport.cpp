#include "shell/bridge_transport.hpp"

#include <charconv>
#include <chrono>
#include <cstdint>
#include <utility>

#include "core/json/text.hpp"
#include "platform/memory.hpp"

namespace tavonix::shell {

namespace {

constexpr const char* runtimeResource = "/app/tavonix/shell/runtime.js";
// Long enough that a page's start-up or a section's loading is over before
// its freed heap goes back.
constexpr std::chrono::seconds quietAfterCalls{2};

// The reply of one call and the script context to answer in. Both are
// WebKit objects of the UI thread, so they are handed back there before the
// last reference goes.
class PendingReply {
 public:
  PendingReply(JSCContext* context, WebKitScriptMessageReply* reply)
      : context_(JSC_CONTEXT(g_object_ref(context))), reply_(webkit_script_message_reply_ref(reply)) {}
  ~PendingReply() { release(); }
  PendingReply(const PendingReply&) = delete;
  PendingReply& operator=(const PendingReply&) = delete;

  // On the UI thread.
  void answer(const std::string& text) {
    if (reply_ == nullptr) return;
    JSCValue* value = jsc_value_new_string(context_, text.c_str());
    webkit_script_message_reply_return_value(reply_, value);
    g_object_unref(value);
    release();
  }

 private:
  void release() {
    if (reply_ != nullptr) webkit_script_message_reply_unref(std::exchange(reply_, nullptr));
    if (context_ != nullptr) g_object_unref(std::exchange(context_, nullptr));
  }

  JSCContext* context_;
  WebKitScriptMessageReply* reply_;
};

std::string replyText(const bridge::Reply& reply) {
  json::Object answer;
  if (reply) {
    answer.emplace_back("result", *reply);
  } else {
    answer.emplace_back("error", reply.error());
  }
  return json::write(json::Value(std::move(answer)));
}

std::string runtimeScript() {
  GBytes* bytes = g_resources_lookup_data(runtimeResource, G_RESOURCE_LOOKUP_FLAGS_NONE, nullptr);
  if (bytes == nullptr) return {};
  gsize size = 0;
  const auto* data = static_cast<const char*>(g_bytes_get_data(bytes, &size));
  std::string script(data, size);
  g_bytes_unref(bytes);
  return script;
}

std::optional<bridge::MethodID> methodIDOf(const json::Value* value) {
  if (value == nullptr || !value->isNumber()) return std::nullopt;
  const std::string& literal = value->asNumber().literal;
  std::uint32_t id = 0;
  const auto [end, error] = std::from_chars(literal.data(), literal.data() + literal.size(), id);
  if (error != std::errc{} || end != literal.data() + literal.size()) return std::nullopt;
  return id;
}

}  // namespace

BridgeTransport::BridgeTransport(bridge::Dispatcher& dispatcher, UiThread& ui)
    : dispatcher_(dispatcher), ui_(ui), trim_(quietAfterCalls, platform::returnFreedMemory) {}

BridgeTransport::~BridgeTransport() {
  for (const auto& client : clients_) {
    g_signal_handlers_disconnect_by_data(client->content, client.get());
    webkit_user_content_manager_unregister_script_message_handler(client->content, "tavonix");
    g_object_unref(client->content);
  }
}

void BridgeTransport::attach(WebKitUserContentManager* content, std::string client) {
  const std::string script = runtimeScript();
  WebKitUserScript* runtime =
      webkit_user_script_new(script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, runtime);
  webkit_user_script_unref(runtime);
  clients_.push_back(std::make_unique<Client>(
      Client{this, std::move(client), WEBKIT_USER_CONTENT_MANAGER(g_object_ref(content))}));
  webkit_user_content_manager_register_script_message_handler_with_reply(content, "tavonix", nullptr);
  g_signal_connect(content, "script-message-with-reply-received::tavonix",
                   G_CALLBACK(&BridgeTransport::onMessage), clients_.back().get());
}

gboolean BridgeTransport::onMessage(WebKitUserContentManager*, JSCValue* value,
                                    WebKitScriptMessageReply* reply, gpointer data) {
  const auto* client = static_cast<const Client*>(data);
  client->transport->handle(*client, value, reply);
  return TRUE;
}

void BridgeTransport::handle(const Client& client, JSCValue* value, WebKitScriptMessageReply* reply) {
  trim_.activity();
  auto pending = std::make_shared<PendingReply>(jsc_value_get_context(value), reply);
  if (!jsc_value_is_string(value)) {
    pending->answer(replyText(std::unexpected("Binding call failed: malformed bridge message")));
    return;
  }
  char* text = jsc_value_to_string(value);
  const auto message = json::parse(text, json::Trailing::Reject);
  g_free(text);
  const json::Value* kind = message && message->isObject() ? message->find("kind") : nullptr;
  const json::Value* id = message && message->isObject() ? message->find("id") : nullptr;
  if (kind == nullptr || !kind->isString() || id == nullptr || !id->isString()) {
    pending->answer(replyText(std::unexpected("Binding call failed: malformed bridge message")));
    return;
  }
  if (kind->asString() == "cancel") {
    dispatcher_.cancel(client.name, id->asString());
    pending->answer(replyText(json::Value()));
    return;
  }
  const std::optional<bridge::MethodID> method = methodIDOf(message->find("method"));
  const json::Value* args = message->find("args");
  if (kind->asString() != "call" || !method || args == nullptr || !args->isArray()) {
    pending->answer(replyText(std::unexpected("Binding call failed: malformed bridge message")));
    return;
  }
  dispatcher_.dispatch(client.name, id->asString(), *method, *args, [this, pending](bridge::Reply result) {
    ui_.post([pending, text = replyText(result)] { pending->answer(text); });
  });
}

}  // namespace tavonix::shell
