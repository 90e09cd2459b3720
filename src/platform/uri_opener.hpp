#pragma once

#include <functional>
#include <string_view>

#include "core/error.hpp"

namespace tavonix::platform {

// Hands a URI to the system's handler. Services take one of these
// so that tests can put a recording stand-in in its place.
using UriOpener = std::function<Status(std::string_view uri)>;

// Starts "xdg-open URI" (found on PATH; the URI is one argument, no shell is
// involved) and returns as soon as it has started, without waiting for it; the
// child is reaped in the background. A failure to start gives
// "open system browser: <cause>". Whether a handler exists for the URI's
// scheme is not observed: that is no error.
Status OpenExternalURI(std::string_view uri);

// OpenExternalURI as a UriOpener.
UriOpener systemUriOpener();

}  // namespace tavonix::platform
