#pragma once

#include <webkit2/webkit2.h>

#include <functional>
#include <string>
#include <string_view>

namespace tavonix::shell {

// The pages live on their own origin, served out of the program itself.
inline constexpr std::string_view appScheme = "tavonix";
inline constexpr std::string_view appOrigin = "tavonix://app";

// The bytes of one front-end file by its path below the web root
// ("index.html", "assets/app.js"), as a new reference; nullptr when absent.
using AssetLookup = std::function<GBytes*(std::string_view path)>;

// Files compiled into the program under the given GResource directory.
AssetLookup resourceAssets(std::string root);

// "tavonix://app/?window=<face>".
std::string startURL(std::string_view face);
// True for any URI on the app's own origin.
bool isAppURI(std::string_view uri);

// The file a request path names: "/" is "index.html"; empty when the path can
// never name a file ("..", a directory).
std::string assetPathFor(std::string_view requestPath);
// The Content-Type sent for a file, by its extension.
std::string_view mimeTypeFor(std::string_view path);
// The policy sent with every page.
std::string contentSecurityPolicy();

// Serves the scheme in every view of the context from assets; the scheme
// counts as secure and CORS-enabled, so module scripts and fetches work.
void registerAssetScheme(WebKitWebContext* context, AssetLookup assets);

}  // namespace tavonix::shell
