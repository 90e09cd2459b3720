/*
 * Receives the browser's redirect at the end of a sign-in through a small loopback HTTP server.
 * open binds the port, starts the server thread and waits for it to run. A request then goes
 * through answer, which picks the page and hands the outcome to deliver, and deliver wakes the
 * caller blocked in wait. The server thread and the listener share State, where mu guards result
 * and wake; the expected state and the limits are set before the thread starts.
 */
#include "services/auth_callback.hpp"

#include <httplib.h>
#include <openssl/crypto.h>

#include <cerrno>
#include <cstring>
#include <future>
#include <mutex>
#include <thread>
#include <utility>

namespace tavonix::services {

namespace {

// Works byte by byte and still keeps UTF-8 intact, because the bytes of a multi-byte character are
// all 0x80 or above and never equal one of the five escaped characters.
std::string escapeHTML(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&#34;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// Equal lengths are compared over every byte, so the time taken says nothing
// about where a guessed state first differs.
bool sameState(std::string_view got, std::string_view expected) {
  // The length test must come first: CRYPTO_memcmp reads got.size() bytes from both buffers and
  // would run past a shorter one.
  return got.size() == expected.size() && CRYPTO_memcmp(got.data(), expected.data(), got.size()) == 0;
}

// Styles are inline because the server has no other route from which the page could load them.
constexpr std::string_view pageHead = R"(<!doctype html>
<html lang="de">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Tavonix</title>
<style>
body{margin:0;min-height:100vh;display:flex;align-items:center;justify-content:center;background:#050912;color:#f1f5fa;font-family:Inter,"Segoe UI",system-ui,sans-serif}
.card{position:relative;max-width:520px;margin:24px;padding:28px;border:1px solid #26537d;border-radius:8px;background:#0e1726;box-shadow:0 0 36px rgba(5,110,236,.15);overflow:hidden}
.card::before{content:"";position:absolute;top:0;left:0;right:0;height:2px;background:linear-gradient(90deg,#056eec,#2cd6f9,#6a35d5,#c344e8)}
h1{margin:0 0 10px;font-size:22px}
p{margin:0;color:#8fa1b8;line-height:1.6}
</style>
</head>
<body>
<main class="card">
)";

constexpr std::string_view pageTail = R"(</main>
</body>
</html>
)";

}  // namespace

std::string callbackPage(std::string_view title, std::string_view message) {
  std::string page(pageHead);
  page += "<h1>" + escapeHTML(title) + "</h1>\n<p>" + escapeHTML(message) + "</p>\n";
  page += pageTail;
  return page;
}

// Owned jointly by the listener and the server thread; the last one to let go frees it.
struct CallbackListener::State {
  std::string expectedState;
  Limits limits;
  httplib::Server server;
  int port = 0;
  std::thread thread;
  // Ready once the server loop has returned. It gives the destructor a wait with a time limit,
  // which std::thread::join does not offer.
  std::future<void> finished;

  mutable std::mutex mu;
  // Empty until the first callback and not changed after that.
  std::optional<CallbackResult> result;
  // Ends the current wait; none while nobody waits.
  mutable Context::CancelFunc wake;

  // The first result wins; later ones are dropped without waiting.
  void deliver(CallbackResult delivered) {
    // Copied under the lock but called after its release, so the woken waiter does not run into a
    // mutex still held here.
    Context::CancelFunc waiting;
    {
      const std::lock_guard lock(mu);
      if (result) return;
      result = std::move(delivered);
      waiting = wake;
    }
    if (waiting) waiting();
  }

  // Each branch sets its page before calling deliver, because deliver can release the sign-in,
  // whose end stops this server.
  void answer(const httplib::Request& request, httplib::Response& response) {
    response.set_header("Cache-Control", "no-store");
    const auto page = [&](int status, std::string_view title, std::string_view message) {
      response.status = status;
      response.set_content(callbackPage(title, message), "text/html; charset=utf-8");
    };
    // Checked first, so the error or code of a request that belongs to another sign-in is not
    // looked at. A missing parameter reads as an empty string and so fails against the non-empty
    // state Login passes.
    if (!sameState(request.get_param_value("state"), expectedState)) {
      page(400, "Anmeldung abgebrochen", "Die Sicherheitsprüfung der Anmeldung ist fehlgeschlagen.");
      deliver(fail("SSO_STATE_MISMATCH"));
      return;
    }
    // With error=access_denied and no description the page shows "access_denied" and the result is
    // "SSO_AUTHORIZATION_FAILED: access_denied".
    if (const std::string error = request.get_param_value("error"); !error.empty()) {
      const std::string description = request.get_param_value("error_description");
      page(200, "Anmeldung abgebrochen", description.empty() ? error : description);
      deliver(fail("SSO_AUTHORIZATION_FAILED: " + error));
      return;
    }
    if (std::string code = request.get_param_value("code"); !code.empty()) {
      page(200, "Tavonix ist verbunden",
           "Du kannst dieses Browserfenster jetzt schließen und zu Tavonix zurückkehren.");
      deliver(std::move(code));
      return;
    }
    page(400, "Anmeldung fehlgeschlagen", "Der Authorization Code fehlt.");
    deliver(fail("SSO_CODE_MISSING"));
  }
};

CallbackListener::CallbackListener(std::shared_ptr<State> state) : state_(std::move(state)) {}

Result<std::unique_ptr<CallbackListener>> CallbackListener::open(std::string expectedState, Limits limits) {
  auto state = std::make_shared<State>();
  state->expectedState = std::move(expectedState);
  state->limits = limits;
  state->server.set_read_timeout(limits.readHeader);
  // The handler gets a raw pointer because the server is part of State: a captured shared_ptr
  // would form a cycle and State would never be freed.
  State* raw = state.get();
  state->server.Get("/callback", [raw](const httplib::Request& request, httplib::Response& response) {
    raw->answer(request, response);
  });
  // Bound on the caller's thread, so a failure can be returned from here and the port is known
  // before redirectURI is called.
  state->port = state->server.bind_to_any_port("127.0.0.1");
  if (state->port <= 0) {
    return fail(Error::code(std::string("listen tcp 127.0.0.1:0: ") + std::strerror(errno)));
  }
  std::promise<void> done;
  state->finished = done.get_future();
  // The thread keeps the state alive, so a server that outlasts the grace
  // can be left to finish on its own.
  state->thread = std::thread([state, done = std::move(done)]() mutable {
    state->server.listen_after_bind();
    done.set_value();
  });
  // stop() is only heard once the server runs; wait for that so a listener
  // closed at once still ends.
  while (!state->server.is_running() &&
         state->finished.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) {
  }
  return std::unique_ptr<CallbackListener>(new CallbackListener(std::move(state)));
}

CallbackListener::~CallbackListener() {
  state_->server.stop();
  if (state_->finished.wait_for(state_->limits.shutdownGrace) == std::future_status::ready) {
    state_->thread.join();
  } else {
    // Destroying a std::thread that is still joinable ends the program, so one that outlasts the
    // grace has to be detached.
    state_->thread.detach();
  }
}

std::string CallbackListener::redirectURI() const {
  return "http://127.0.0.1:" + std::to_string(state_->port) + "/callback";
}

std::optional<CallbackResult> CallbackListener::wait(const Context& ctx,
                                                     std::chrono::steady_clock::time_point deadline) const {
  // The wait is a child of ctx that the result cancels, so ctx's end, the
  // deadline and the callback all end it without polling.
  auto [waiting, wake] = ctx.withDeadline(deadline).withCancel();
  {
    // Looking for a result and storing wake happen under one lock. A callback that came earlier is
    // found in result, a later one finds wake, and none slips in between.
    const std::lock_guard lock(state_->mu);
    if (state_->result) return state_->result;
    state_->wake = std::move(wake);
  }
  // What ended the sleep does not matter; the result read below decides what is returned.
  static_cast<void>(waiting.sleepFor(deadline - std::chrono::steady_clock::now()));
  const std::lock_guard lock(state_->mu);
  // result is read under the same lock, so a callback that lands just as the deadline passes is
  // still returned.
  state_->wake = nullptr;
  return state_->result;
}

}  // namespace tavonix::services
