#pragma once

#include <string_view>

namespace tavonix::shell {

// What a page asked the web view for.
enum class PermissionKind {
  microphone,    // audio capture alone
  camera,        // any capture with video or a screen
  deviceLabels,  // the names of the capture devices, for the device choice
  other,         // notifications, location, pointer lock, storage and the rest
};

// Only our own pages get the microphone and the device names (voice chat);
// everything else, and every request from another origin, is denied.
bool grantPermission(PermissionKind kind, std::string_view pageURI);

}  // namespace tavonix::shell
