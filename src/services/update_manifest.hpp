#pragma once

#include <string_view>

#include "core/error.hpp"
#include "models/update.hpp"
#include "tavonix/build_config.hpp"

namespace tavonix::services {

// Exactly one JSON value, optionally followed by white space:
// UPDATE_MANIFEST_INVALID_JSON with the reason, or
// UPDATE_MANIFEST_TRAILING_DATA.
Result<models::TavonixUpdateManifest> decodeUpdateManifest(std::string_view body);

// The manifest's checks in their fixed order; the first failure is an error
// whose whole text is its code (UPDATE_PRODUCT_MISMATCH, …,
// UPDATE_MINIMUM_VERSION_INVALID). The installer must lie below
// "/updates_tavonix/" on updateHost ("host[:port]"), over https.
Status validateUpdateManifest(std::string_view platform, std::string_view architecture,
                              const models::TavonixUpdateManifest& manifest,
                              std::string_view updateHost = build::updateHost);

}  // namespace tavonix::services
