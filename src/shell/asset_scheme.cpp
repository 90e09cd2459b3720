#include "shell/asset_scheme.hpp"

#include <array>
#include <memory>
#include <utility>

#include "tavonix/build_config.hpp"

namespace tavonix::shell {

namespace {

struct MimeType {
  std::string_view extension;
  std::string_view type;
};

// A fixed table rather than the system's MIME database: module scripts are
// refused unless served as JavaScript, so the answer must not depend on what
// the machine has installed.
constexpr std::array<MimeType, 18> mimeTypes{{
    {".html", "text/html; charset=utf-8"},
    {".js", "text/javascript; charset=utf-8"},
    {".mjs", "text/javascript; charset=utf-8"},
    {".css", "text/css; charset=utf-8"},
    {".json", "application/json"},
    {".map", "application/json"},
    {".svg", "image/svg+xml"},
    {".png", "image/png"},
    {".jpg", "image/jpeg"},
    {".jpeg", "image/jpeg"},
    {".webp", "image/webp"},
    {".gif", "image/gif"},
    {".ico", "image/x-icon"},
    {".woff2", "font/woff2"},
    {".woff", "font/woff"},
    {".ttf", "font/ttf"},
    {".txt", "text/plain; charset=utf-8"},
    {".wasm", "application/wasm"},
}};

void respond(WebKitURISchemeRequest* request, GBytes* bytes, int status, std::string_view mimeType) {
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* response =
      webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(bytes)));
  webkit_uri_scheme_response_set_status(response, static_cast<guint>(status),
                                        status == 200 ? "OK" : "Not Found");
  const std::string type(mimeType);
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  // The type goes into the headers too: once headers are set, they are what
  // the page's loader reads.
  soup_message_headers_append(headers, "Content-Type", type.c_str());
  soup_message_headers_append(headers, "Content-Security-Policy", contentSecurityPolicy().c_str());
  soup_message_headers_append(headers, "X-Content-Type-Options", "nosniff");
  soup_message_headers_append(headers, "Cache-Control", "no-cache");
  webkit_uri_scheme_response_set_http_headers(response, headers);
  webkit_uri_scheme_response_set_content_type(response, type.c_str());
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
}

void serve(WebKitURISchemeRequest* request, const AssetLookup& assets) {
  GUri* uri = g_uri_parse(webkit_uri_scheme_request_get_uri(request), G_URI_FLAGS_NONE, nullptr);
  std::string path;
  if (uri != nullptr && g_strcmp0(g_uri_get_host(uri), "app") == 0) path = assetPathFor(g_uri_get_path(uri));
  if (uri != nullptr) g_uri_unref(uri);
  GBytes* bytes = path.empty() ? nullptr : assets(path);
  if (bytes == nullptr) {
    static constexpr std::string_view notFound = "Not Found";
    GBytes* body = g_bytes_new_static(notFound.data(), notFound.size());
    respond(request, body, 404, "text/plain; charset=utf-8");
    g_bytes_unref(body);
    return;
  }
  respond(request, bytes, 200, mimeTypeFor(path));
  g_bytes_unref(bytes);
}

// "scheme://host[:port]" of a URL setting, without its path.
std::string_view originOf(std::string_view url) {
  const auto authority = url.find("://");
  if (authority == std::string_view::npos) return url;
  return url.substr(0, url.find('/', authority + 3));
}

}  // namespace

AssetLookup resourceAssets(std::string root) {
  return [root = std::move(root)](std::string_view path) -> GBytes* {
    const std::string name = root + "/" + std::string(path);
    return g_resources_lookup_data(name.c_str(), G_RESOURCE_LOOKUP_FLAGS_NONE, nullptr);
  };
}

std::string startURL(std::string_view face) {
  return std::string(appOrigin) + "/?window=" + std::string(face);
}

bool isAppURI(std::string_view uri) {
  if (!uri.starts_with(appOrigin)) return false;
  const std::string_view rest = uri.substr(appOrigin.size());
  return rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#';
}

std::string assetPathFor(std::string_view requestPath) {
  while (requestPath.starts_with('/')) requestPath.remove_prefix(1);
  if (requestPath.empty()) return "index.html";
  if (requestPath.ends_with('/') || requestPath.find('\0') != std::string_view::npos) return {};
  std::string_view rest = requestPath;
  while (!rest.empty()) {
    const std::size_t slash = rest.find('/');
    const std::string_view segment = rest.substr(0, slash);
    if (segment.empty() || segment == "." || segment == "..") return {};
    rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
  }
  return std::string(requestPath);
}

std::string_view mimeTypeFor(std::string_view path) {
  const std::size_t dot = path.rfind('.');
  if (dot != std::string_view::npos && path.find('/', dot) == std::string_view::npos) {
    const std::string_view extension = path.substr(dot);
    for (const MimeType& entry : mimeTypes) {
      if (entry.extension.size() == extension.size() &&
          g_ascii_strncasecmp(entry.extension.data(), extension.data(), extension.size()) == 0) {
        return entry.type;
      }
    }
  }
  return "application/octet-stream";
}

std::string contentSecurityPolicy() {
  // Own scripts and styles only; pictures may come from the web, the
  // customer API (avatars) and the platform's site (game icons and covers;
  // named for builds whose hosts are not HTTPS); connections only as the
  // voice media layer needs them. Everything else stays on the app's origin.
  return "default-src 'self'; script-src 'self'; style-src 'self'; img-src 'self' https: data: " +
         std::string(build::apiBaseURL) + " " + std::string(originOf(build::shopURL)) +
         "; font-src 'self' data:; connect-src 'self' wss: https:; object-src 'none'; base-uri 'self'; "
         "form-action 'none'; frame-ancestors 'none'";
}

void registerAssetScheme(WebKitWebContext* context, AssetLookup assets) {
  auto* owned = new AssetLookup(std::move(assets));
  const std::string scheme(appScheme);
  webkit_web_context_register_uri_scheme(
      context, scheme.c_str(),
      [](WebKitURISchemeRequest* request, gpointer data) {
        serve(request, *static_cast<AssetLookup*>(data));
      },
      owned, [](gpointer data) { delete static_cast<AssetLookup*>(data); });
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
}

}  // namespace tavonix::shell
