#pragma once

#include <webkit2/webkit2.h>

#include <memory>
#include <string>
#include <vector>

#include "bridge/dispatcher.hpp"
#include "shell/heap_trim.hpp"
#include "shell/ui_thread.hpp"

namespace tavonix::shell {

// Carries the front end's calls from a window's page to the dispatcher and
// the replies back. The page posts JSON text to the "tavonix" message
// handler: {"kind": "call", "id", "method", "args"} or {"kind": "cancel",
// "id"}; the promise of a call resolves with {"result": …} or {"error":
// "text"}. Each window has its own content manager, so a call's sender is
// known, and call ids are scoped by window.
class BridgeTransport {
 public:
  BridgeTransport(bridge::Dispatcher& dispatcher, UiThread& ui);
  ~BridgeTransport();
  BridgeTransport(const BridgeTransport&) = delete;
  BridgeTransport& operator=(const BridgeTransport&) = delete;

  // Installs the page runtime and the handler for the window named client.
  void attach(WebKitUserContentManager* content, std::string client);

 private:
  struct Client {
    BridgeTransport* transport;
    std::string name;
    WebKitUserContentManager* content;
  };

  static gboolean onMessage(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                            gpointer client);
  void handle(const Client& client, JSCValue* value, WebKitScriptMessageReply* reply);

  bridge::Dispatcher& dispatcher_;
  UiThread& ui_;
  std::vector<std::unique_ptr<Client>> clients_;
  HeapTrim trim_;
};

}  // namespace tavonix::shell
