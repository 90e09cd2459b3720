#include "services/auth_callback.hpp"

#include <arpa/inet.h>
#include <libsoup/soup.h>
#include <netinet/in.h>
#include <nettle/memops.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <future>
#include <mutex>
#include <thread>
#include <utility>

namespace tavonix::services {

namespace {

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
  return got.size() == expected.size() && memeql_sec(got.data(), expected.data(), got.size()) != 0;
}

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

namespace {

// The request target's path, decoded, and its query as sent. Without a Host
// header libsoup leaves an HTTP/1.0 request's query in the path.
struct Target {
  std::string path;
  std::string query;
};

Target targetOf(SoupServerMessage* message) {
  GUri* uri = soup_server_message_get_uri(message);
  std::string_view path = g_uri_get_path(uri);
  std::string query = g_uri_get_query(uri) != nullptr ? g_uri_get_query(uri) : "";
  if (const auto mark = path.find('?'); g_uri_get_query(uri) == nullptr && mark != std::string_view::npos) {
    query = path.substr(mark + 1);
    path = path.substr(0, mark);
  }
  char* decoded = g_uri_unescape_segment(path.data(), path.data() + path.size(), nullptr);
  Target target{decoded != nullptr ? decoded : "", std::move(query)};
  g_free(decoded);
  return target;
}

// The first value of the query parameter, decoded; empty when absent. A pair
// that cannot be decoded ends the parameters, so what follows it is absent.
std::string queryValue(const std::string& query, std::string_view name) {
  GUriParamsIter params;
  g_uri_params_iter_init(&params, query.c_str(), -1, "&", G_URI_PARAMS_WWW_FORM);
  char* key = nullptr;
  char* value = nullptr;
  std::string found;
  while (g_uri_params_iter_next(&params, &key, &value, nullptr)) {
    const bool match = name == key;
    if (match) found = value;
    g_free(key);
    g_free(value);
    if (match) break;
  }
  return found;
}

constexpr char headerTimerKey[] = "tavonix-header-timer";
constexpr char answeringKey[] = "tavonix-answering";

void dropTimer(gpointer source) {
  g_source_destroy(static_cast<GSource*>(source));
  g_source_unref(static_cast<GSource*>(source));
}

}  // namespace

struct CallbackListener::State {
  std::string expectedState;
  Limits limits;
  int port = 0;
  std::thread thread;

  // Owned by the server thread once it runs.
  GMainContext* context = nullptr;
  GMainLoop* loop = nullptr;
  SoupServer* server = nullptr;
  int answering = 0;  // requests read whose answer is not written yet
  bool stopping = false;

  mutable std::mutex mu;
  std::optional<CallbackResult> result;
  // Ends the current wait; none while nobody waits.
  mutable Context::CancelFunc wake;

  // The first result wins; later ones are dropped without waiting.
  void deliver(CallbackResult delivered) {
    Context::CancelFunc waiting;
    {
      const std::lock_guard lock(mu);
      if (result) return;
      result = std::move(delivered);
      waiting = wake;
    }
    if (waiting) waiting();
  }

  void answer(SoupServerMessage* message) {
    // A server speaking HTTP/1.1 answers in 1.1 an HTTP/1.0 request too;
    // that one's connection then ends, as 1.0 expects.
    SoupMessageHeaders* headers = soup_server_message_get_response_headers(message);
    if (soup_server_message_get_http_version(message) == SOUP_HTTP_1_0) {
      soup_server_message_set_http_version(message, SOUP_HTTP_1_1);
      soup_message_headers_replace(headers, "Connection", "close");
    }
    const Target target = targetOf(message);
    const std::string_view method = soup_server_message_get_method(message);
    // libsoup's handler for a path also serves every path below it.
    if (target.path != "/callback" || (method != "GET" && method != "HEAD")) {
      soup_server_message_set_status(message, SOUP_STATUS_NOT_FOUND, nullptr);
      return;
    }
    soup_message_headers_replace(headers, "Cache-Control", "no-store");
    const auto page = [&](guint status, std::string_view title, std::string_view text) {
      const std::string body = callbackPage(title, text);
      soup_server_message_set_status(message, status, nullptr);
      soup_server_message_set_response(message, "text/html; charset=utf-8", SOUP_MEMORY_COPY, body.data(),
                                       body.size());
    };
    if (!sameState(queryValue(target.query, "state"), expectedState)) {
      page(400, "Anmeldung abgebrochen", "Die Sicherheitsprüfung der Anmeldung ist fehlgeschlagen.");
      deliver(fail("SSO_STATE_MISMATCH"));
      return;
    }
    if (const std::string error = queryValue(target.query, "error"); !error.empty()) {
      const std::string description = queryValue(target.query, "error_description");
      page(200, "Anmeldung abgebrochen", description.empty() ? error : description);
      deliver(fail("SSO_AUTHORIZATION_FAILED: " + error));
      return;
    }
    if (std::string code = queryValue(target.query, "code"); !code.empty()) {
      page(200, "Tavonix ist verbunden",
           "Du kannst dieses Browserfenster jetzt schließen und zu Tavonix zurückkehren.");
      deliver(std::move(code));
      return;
    }
    page(400, "Anmeldung fehlgeschlagen", "Der Authorization Code fehlt.");
    deliver(fail("SSO_CODE_MISSING"));
  }

  // Each connection has until the limit to bring a request's head: from its
  // start and again after each answer while it stays open. Past it the
  // connection is shut, which libsoup sees as its end.
  void limitHead(SoupServerMessage* message) const {
    GSocket* socket = soup_server_message_get_socket(message);
    if (socket == nullptr) return;
    GSource* timer = g_timeout_source_new(static_cast<guint>(limits.readHeader.count()));
    g_source_set_callback(
        timer,
        [](gpointer data) -> gboolean {
          g_socket_shutdown(static_cast<GSocket*>(data), TRUE, TRUE, nullptr);
          return G_SOURCE_REMOVE;
        },
        socket, nullptr);
    g_source_attach(timer, context);
    // Kept with the socket, so the timer never outlives it; a new one
    // replaces the one before.
    g_object_set_data_full(G_OBJECT(socket), headerTimerKey, timer, dropTimer);
  }

  static void requestStarted(SoupServer*, SoupServerMessage* message, gpointer self) {
    // Until a request line says otherwise; libsoup would answer one it
    // cannot read in HTTP/1.0.
    soup_server_message_set_http_version(message, SOUP_HTTP_1_1);
    static_cast<State*>(self)->limitHead(message);
    g_signal_connect(message, "got-headers", G_CALLBACK(+[](SoupServerMessage* read, gpointer) {
                       if (GSocket* socket = soup_server_message_get_socket(read))
                         g_object_set_data(G_OBJECT(socket), headerTimerKey, nullptr);
                     }),
                     nullptr);
  }

  static void requestRead(SoupServer*, SoupServerMessage* message, gpointer self) {
    g_object_set_data(G_OBJECT(message), answeringKey, self);
    ++static_cast<State*>(self)->answering;
  }

  // Also for requests that ended before they were read; only read ones count.
  static void requestDone(SoupServer*, SoupServerMessage* message, gpointer self) {
    auto* state = static_cast<State*>(self);
    state->limitHead(message);
    if (g_object_steal_data(G_OBJECT(message), answeringKey) == nullptr) return;
    --state->answering;
    if (state->stopping && state->answering == 0) g_main_loop_quit(state->loop);
  }

  // On the server thread: no new requests are taken once the answers being
  // written are done, or the grace has passed.
  static gboolean stop(gpointer self) {
    auto* state = static_cast<State*>(self);
    state->stopping = true;
    if (state->answering == 0) {
      g_main_loop_quit(state->loop);
      return G_SOURCE_REMOVE;
    }
    GSource* grace = g_timeout_source_new(static_cast<guint>(state->limits.shutdownGrace.count()));
    g_source_set_callback(
        grace,
        [](gpointer data) -> gboolean {
          g_main_loop_quit(static_cast<State*>(data)->loop);
          return G_SOURCE_REMOVE;
        },
        state, nullptr);
    g_source_attach(grace, state->context);
    g_source_unref(grace);
    return G_SOURCE_REMOVE;
  }

  // The server thread: the server and everything it starts live in its own
  // main context, so nothing of it runs on the caller's.
  void serve(int socketFD, std::promise<Status> started) {
    context = g_main_context_new();
    g_main_context_push_thread_default(context);
    loop = g_main_loop_new(context, FALSE);
    // Paths as sent: the handler decodes the one it compares.
    server = soup_server_new("raw-paths", TRUE, nullptr);
    g_signal_connect(server, "request-started", G_CALLBACK(requestStarted), this);
    g_signal_connect(server, "request-read", G_CALLBACK(requestRead), this);
    g_signal_connect(server, "request-finished", G_CALLBACK(requestDone), this);
    g_signal_connect(server, "request-aborted", G_CALLBACK(requestDone), this);
    soup_server_add_handler(
        server, nullptr,
        [](SoupServer*, SoupServerMessage* message, const char*, GHashTable*, gpointer self) {
          static_cast<State*>(self)->answer(message);
        },
        this, nullptr);
    GError* error = nullptr;
    GSocket* socket = g_socket_new_from_fd(socketFD, &error);
    const bool listening = socket != nullptr && soup_server_listen_socket(server, socket, {}, &error) != 0;
    g_clear_object(&socket);
    if (listening) {
      started.set_value({});
      g_main_loop_run(loop);
    } else {
      started.set_value(fail(Error::code(std::string("listen tcp 127.0.0.1:0: ") + error->message)));
      g_error_free(error);
    }
    soup_server_disconnect(server);
    g_object_unref(server);
    // Let what the closed connections left behind run down.
    while (g_main_context_iteration(context, FALSE)) {
    }
    g_main_loop_unref(loop);
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);
  }
};

CallbackListener::CallbackListener(std::shared_ptr<State> state) : state_(std::move(state)) {}

Result<std::unique_ptr<CallbackListener>> CallbackListener::open(std::string expectedState, Limits limits) {
  const auto listenFailed = [] {
    return fail(Error::code(std::string("listen tcp 127.0.0.1:0: ") + std::strerror(errno)));
  };
  // Bound here, so the port is known and a failure reported before any
  // thread starts.
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return listenFailed();
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(fd, SOMAXCONN) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    auto failed = listenFailed();
    ::close(fd);
    return failed;
  }
  auto state = std::make_shared<State>();
  state->expectedState = std::move(expectedState);
  state->limits = limits;
  state->port = ntohs(address.sin_port);
  std::promise<Status> started;
  auto serving = started.get_future();
  state->thread = std::thread([raw = state.get(), fd, started = std::move(started)]() mutable {
    raw->serve(fd, std::move(started));
  });
  if (Status up = serving.get(); !up) {
    state->thread.join();
    return fail(up.error());
  }
  return std::unique_ptr<CallbackListener>(new CallbackListener(std::move(state)));
}

CallbackListener::~CallbackListener() {
  GSource* stop = g_idle_source_new();
  g_source_set_callback(stop, &State::stop, state_.get(), nullptr);
  g_source_attach(stop, state_->context);
  g_source_unref(stop);
  state_->thread.join();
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
    const std::lock_guard lock(state_->mu);
    if (state_->result) return state_->result;
    state_->wake = std::move(wake);
  }
  static_cast<void>(waiting.sleepFor(deadline - std::chrono::steady_clock::now()));
  const std::lock_guard lock(state_->mu);
  state_->wake = nullptr;
  return state_->result;
}

}  // namespace tavonix::services
