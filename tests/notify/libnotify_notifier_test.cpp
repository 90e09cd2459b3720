/*
 * Sends real notifications through LibnotifyNotifier and checks what arrived by reading a capture
 * file with one JSON object per line. The file can already hold earlier calls, so a test counts
 * the entries before it calls Show and then looks only at those added after. The environment
 * variable TAVONIX_NOTIFICATION_CAPTURE must name that file.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "core/json/record.hpp"
#include "platform/notifier.hpp"

namespace tavonix::testing {

// One Notify call as the capture on the private bus saw it.
struct CapturedNotification {
  std::string AppName;
  std::string Summary;
  std::string Body;
  std::string AppIcon;
  bool Image = false;
  std::int64_t ImageWidth = 0;
};

}  // namespace tavonix::testing

namespace tavonix::json {

// Has to stand in the json namespace and ahead of the first decode of this type, which looks the
// record up here.
template <>
inline const auto recordOf<testing::CapturedNotification> = record<testing::CapturedNotification>(
    "CapturedNotification", field("app_name", &testing::CapturedNotification::AppName),
    field("summary", &testing::CapturedNotification::Summary),
    field("body", &testing::CapturedNotification::Body),
    field("app_icon", &testing::CapturedNotification::AppIcon),
    field("image", &testing::CapturedNotification::Image),
    field("image_width", &testing::CapturedNotification::ImageWidth));

}  // namespace tavonix::json

namespace tavonix::platform {
namespace {

std::vector<testing::CapturedNotification> captured() {
  const char* path = std::getenv("TAVONIX_NOTIFICATION_CAPTURE");
  // ADD_FAILURE records the failure and carries on, which is why path is tested again before it is
  // used.
  if (path == nullptr) ADD_FAILURE() << "run under with-notification-capture.sh";
  std::vector<testing::CapturedNotification> calls;
  std::ifstream in(path != nullptr ? path : "");
  for (std::string line; std::getline(in, line);) {
    auto call = json::decode<testing::CapturedNotification>(line);
    // A line that cannot be read fails the test but does not stop the loop, so later calls are
    // still collected.
    if (!call) ADD_FAILURE() << call.error().text() << " in " << line;
    if (call) calls.push_back(*call);
  }
  return calls;
}

GdkPixbuf* squareImage(int size) {
  GdkPixbuf* image = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, size, size);
  // A new pixbuf has uninitialised pixels, so it is filled before use. The caller owns the
  // returned reference.
  gdk_pixbuf_fill(image, 0x2f6fdfff);
  return image;
}

TEST(LibnotifyNotifier, ShowsTitleAndBodyUnderTheAppNameWithTheIcon) {
  GdkPixbuf* icon = squareImage(1254);
  LibnotifyNotifier notifier(icon);
  // Given up before Show is called, so the notifier has to hold on to the image by itself.
  g_object_unref(icon);
  const std::size_t before = captured().size();

  auto shown = notifier.Show("Mia hat dir geschrieben", "Bist du da? <b>Grüße</b> & mehr");
  ASSERT_TRUE(shown) << shown.error().text();

  const auto calls = captured();
  ASSERT_EQ(calls.size(), before + 1);
  const testing::CapturedNotification& call = calls.back();
  EXPECT_EQ(call.AppName, "Tavonix");
  EXPECT_EQ(call.Summary, "Mia hat dir geschrieben");
  EXPECT_EQ(call.Body, "Bist du da? <b>Grüße</b> & mehr");
  EXPECT_TRUE(call.Image);
  // The application icon travels scaled down, not as millions of pixels.
  EXPECT_EQ(call.ImageWidth, 128);
}

TEST(LibnotifyNotifier, SmallIconsAndNoIconAreSentAsTheyAre) {
  GdkPixbuf* icon = squareImage(32);
  LibnotifyNotifier small(icon);
  g_object_unref(icon);
  LibnotifyNotifier none(nullptr);
  const std::size_t before = captured().size();

  ASSERT_TRUE(small.Show("Tavonix", "klein"));
  ASSERT_TRUE(none.Show("Tavonix", "ohne"));

  const auto calls = captured();
  ASSERT_EQ(calls.size(), before + 2);
  // Entries follow the order of the Show calls: index before is the small icon, the next one has
  // none. At 32 pixels the icon is below the 128 of the scaled case and keeps its size.
  EXPECT_EQ(calls[before].ImageWidth, 32);
  EXPECT_FALSE(calls[before + 1].Image);
  EXPECT_EQ(calls[before + 1].Body, "ohne");
}

}  // namespace
}  // namespace tavonix::platform
