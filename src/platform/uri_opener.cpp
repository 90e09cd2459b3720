/*
 * Passes the URI as its own argument to a detached xdg-open process, and offers the same call as a
 * stateless callable for services that take an opener.
 */
#include "platform/uri_opener.hpp"

#include <string>
#include <vector>

#include "platform/process.hpp"

namespace tavonix::platform {

Status OpenExternalURI(std::string_view uri) {
  if (auto started = startDetached({"xdg-open", std::string(uri)}); !started) {
    return failWrapped("open system browser", started.error());
  }
  return {};
}

UriOpener systemUriOpener() {
  return [](std::string_view uri) { return OpenExternalURI(uri); };
}

}  // namespace tavonix::platform
