/*
 * Puts the bridge's dispatcher and event hub behind an HTTP server, so that a page in a browser
 * can call methods and receive events. The constructor installs the screening step and the routes,
 * then bind() fixes the port, and serve() runs last because screening compares each Host header
 * with that port. A call passes through screen(), is parsed as JSON, goes to the dispatcher and
 * blocks its worker thread until the reply arrives. Events take the other direction, from the hub
 * through one subscribed stream per open connection.
 */
#include "server.hpp"

#include <openssl/crypto.h>

#include <chrono>
#include <future>
#include <optional>

#include "core/json/text.hpp"

namespace tavonix::devhost {

namespace {

using namespace std::chrono_literals;

// Clients the devhost's calls are scoped to: one, the browser.
constexpr std::string_view client = "devhost";
// Longest wait for an event before a comment is written instead, which keeps an idle stream in
// use.
constexpr auto keepAliveInterval = 15s;

void plain(httplib::Response& response, int status, std::string_view text) {
  response.status = status;
  response.set_content(std::string(text), "text/plain; charset=utf-8");
}

void sendJSON(httplib::Response& response, const json::Value& value) {
  response.set_content(json::write(value), "application/json");
}

// Reads state() once and builds the object from that copy, so the fields of one answer belong
// together.
json::Value windowState(const shell::RecordingWindow& window) {
  const auto state = window.state();
  return json::Object{{"visible", state.visible},      {"focused", state.focused},
                      {"width", state.width},          {"height", state.height},
                      {"centred", state.centred},      {"maximised", state.maximised},
                      {"fullscreen", state.fullscreen}};
}

}  // namespace

Server::Server(bridge::Dispatcher& dispatcher, EventHub& events, Windows windows, std::string token,
               const std::filesystem::path& frontend)
    : dispatcher_(dispatcher), events_(events), windows_(windows), token_(std::move(token)) {
  // Event streams hold a thread each for as long as they are open.
  http_.new_task_queue = [] { return new httplib::ThreadPool(32); };
  // In seconds. An idle kept-alive connection occupies a pool thread too, so a short limit frees
  // threads for calls and streams.
  http_.set_keep_alive_timeout(2);
  http_.set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
    return screen(request, response);
  });
  // Without a usable folder, only "/" gets an explanation. The lambda copies the path because the
  // constructor's parameter is gone by the time a request arrives.
  if (!std::filesystem::is_directory(frontend) || !http_.set_mount_point("/", frontend.string())) {
    http_.Get("/", [frontend](const httplib::Request&, httplib::Response& response) {
      plain(response, 404, "front end not built: " + frontend.string() + "\n");
    });
  }
  // Fills in a text only where the body is empty, so the specific messages written by screen() and
  // the routes survive.
  http_.set_error_handler([](const httplib::Request&, httplib::Response& response) {
    if (response.body.empty())
      plain(response, response.status, "HTTP " + std::to_string(response.status) + "\n");
  });
  route();
}

int Server::bind(int port) {
  // The result is kept in port_ as well as returned, since screen() builds the expected Host and
  // Origin from it. Port 0 thus ends up as the number the system chose.
  port_ =
      port == 0 ? http_.bind_to_any_port("127.0.0.1") : (http_.bind_to_port("127.0.0.1", port) ? port : -1);
  return port_;
}

void Server::serve() {
  http_.listen_after_bind();
}

// Ends the listening loop, so a serve() blocked on another thread returns.
void Server::stop() {
  http_.stop();
}

// The lengths are compared first because CRYPTO_memcmp reads token_.size() bytes from both sides.
// It takes the same time wherever the bytes differ, so timing does not show how much of a guess
// was right.
bool Server::authorised(const httplib::Request& request) const {
  std::string given = request.get_header_value("X-Tavonix-Token");
  if (given.empty() && request.path == "/bridge/events") given = request.get_param_value("token");
  return given.size() == token_.size() && CRYPTO_memcmp(given.data(), token_.data(), token_.size()) == 0;
}

httplib::Server::HandlerResponse Server::screen(const httplib::Request& request,
                                                httplib::Response& response) const {
  const std::string origin = "127.0.0.1:" + std::to_string(port_);
  if (request.get_header_value("Host") != origin) {
    plain(response, 403, "forbidden host\n");
    return httplib::Server::HandlerResponse::Handled;
  }
  // A request without an Origin header passes, as browsers leave it out of plain page loads.
  if (request.has_header("Origin") && request.get_header_value("Origin") != "http://" + origin) {
    plain(response, 403, "forbidden origin\n");
    return httplib::Server::HandlerResponse::Handled;
  }
  // The front end's own files stay outside the token check, so the page can load before it has
  // sent a token.
  const bool guarded = request.path.starts_with("/bridge/") || request.path.starts_with("/devhost/");
  if (guarded && !authorised(request)) {
    plain(response, 401, "missing or wrong token\n");
    return httplib::Server::HandlerResponse::Handled;
  }
  return httplib::Server::HandlerResponse::Unhandled;
}

void Server::route() {
  http_.Post("/bridge/call", [this](const httplib::Request& request, httplib::Response& response) {
    // A body that does not parse leaves all three pointers null and so ends in the same 400 as a
    // missing field.
    const auto body = json::parse(request.body, json::Trailing::Reject);
    const json::Value* id = body ? body->find("id") : nullptr;
    const json::Value* method = body ? body->find("method") : nullptr;
    const json::Value* args = body ? body->find("args") : nullptr;
    if (id == nullptr || !id->isString() || method == nullptr) {
      plain(response, 400, "expected {\"id\": text, \"method\": number, \"args\": [...]}\n");
      return;
    }
    const auto methodID = json::fromValue<std::int64_t>(*method);
    // Checked before the cast below, which would otherwise wrap: 4294967296 would become method 0
    // and -1 would become 4294967295.
    if (!methodID || *methodID < 0 || *methodID > 0xffffffffLL) {
      plain(response, 400, "method must be an unsigned 32-bit number\n");
      return;
    }
    // Turns the dispatcher's callback into a blocking wait. The callback holds a reference to this
    // local promise, which stays in scope because the handler does not go on until the reply is
    // set.
    std::promise<bridge::Reply> done;
    auto reply = done.get_future();
    dispatcher_.dispatch(std::string(client), id->asString(), static_cast<bridge::MethodID>(*methodID),
                         args != nullptr ? *args : json::Value(json::Array{}),
                         [&done](bridge::Reply r) { done.set_value(std::move(r)); });
    const bridge::Reply outcome = reply.get();
    // The id goes back as it came, so the client can match the answer to its call. A method's
    // failure travels in "error" with the ordinary success status; 400 is kept for malformed
    // requests.
    json::Object answer{{"id", *id}};
    if (outcome) {
      answer.emplace_back("result", *outcome);
    } else {
      answer.emplace_back("error", outcome.error());
    }
    sendJSON(response, answer);
  });

  http_.Post("/bridge/cancel", [this](const httplib::Request& request, httplib::Response& response) {
    const auto body = json::parse(request.body, json::Trailing::Reject);
    const json::Value* id = body ? body->find("id") : nullptr;
    if (id == nullptr || !id->isString()) {
      plain(response, 400, "expected {\"id\": text}\n");
      return;
    }
    // Uses the same client name as dispatch above, since ids are scoped to it. The answer only
    // echoes the id and does not tell whether a call was still running.
    dispatcher_.cancel(client, id->asString());
    sendJSON(response, json::Object{{"id", *id}});
  });

  http_.Get("/bridge/events", [this](const httplib::Request&, httplib::Response& response) {
    auto stream = events_.subscribe();
    response.set_header("Cache-Control", "no-store");
    // Both lambdas hold their own copy of stream because they run after this handler has returned.
    // The server calls the first one repeatedly with the bytes sent so far, and the second once
    // the response is over.
    response.set_chunked_content_provider(
        "text/event-stream",
        [stream](std::size_t offset, httplib::DataSink& sink) {
          // A first comment at once tells the client the stream is connected.
          const auto block =
              offset == 0 ? std::optional<std::string>(": connected\n\n") : stream->next(keepAliveInterval);
          // Looked at after the wait, so a stream closed meanwhile ends here instead of sending
          // one more keep-alive.
          if (stream->closed()) return false;
          const std::string text = block.value_or(": keep-alive\n\n");
          // A failed write returns false and ends the response, which is how a departed client
          // gets unsubscribed.
          return sink.write(text.data(), text.size());
        },
        [this, stream](bool) { events_.unsubscribe(stream); });
  });

  // Lets a browser test play the services' part in pushing an event.
  http_.Post("/devhost/emit", [this](const httplib::Request& request, httplib::Response& response) {
    const auto body = json::parse(request.body, json::Trailing::Reject);
    const json::Value* name = body ? body->find("name") : nullptr;
    const json::Value* data = body ? body->find("data") : nullptr;
    if (name == nullptr || !name->isString() || data == nullptr) {
      plain(response, 400, "expected {\"name\": text, \"data\": value}\n");
      return;
    }
    events_.Emit(name->asString(), *data);
    response.status = 204;
  });

  http_.Get("/devhost/windows", [this](const httplib::Request&, httplib::Response& response) {
    sendJSON(response, json::Object{{"overview", windowState(windows_.overview)},
                                    {"friends", windowState(windows_.friends)},
                                    {"auth", windowState(windows_.auth)}});
  });
}

}  // namespace tavonix::devhost
