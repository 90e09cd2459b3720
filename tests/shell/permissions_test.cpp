#include "shell/permissions.hpp"

#include <gtest/gtest.h>

#include <string>

#include "shell/asset_scheme.hpp"

namespace tavonix::shell {
namespace {

TEST(PermissionsTest, OnlyOurPagesGetTheMicrophoneAndTheDeviceNames) {
  const std::string ours = startURL("overview");
  struct Case {
    PermissionKind kind;
    std::string page;
    bool granted;
  };
  const Case cases[] = {
      {PermissionKind::microphone, ours, true},
      {PermissionKind::deviceLabels, ours, true},
      {PermissionKind::camera, ours, false},
      {PermissionKind::other, ours, false},
      {PermissionKind::microphone, "https://checkout.stripe.example/c", false},
      {PermissionKind::deviceLabels, "http://127.0.0.1:8080/", false},
      {PermissionKind::microphone, "about:blank", false},
      {PermissionKind::microphone, "", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(grantPermission(c.kind, c.page), c.granted) << c.page << " " << static_cast<int>(c.kind);
  }
}

}  // namespace
}  // namespace tavonix::shell
