#include "shell/permissions.hpp"

#include "shell/asset_scheme.hpp"

namespace tavonix::shell {

bool grantPermission(PermissionKind kind, std::string_view pageURI) {
  if (!isAppURI(pageURI)) return false;
  return kind == PermissionKind::microphone || kind == PermissionKind::deviceLabels;
}

}  // namespace tavonix::shell
