#include "shell/icons.hpp"

#include <array>
#include <string>

namespace tavonix::shell {

namespace {

constexpr std::array<int, 6> iconSizes{256, 128, 64, 48, 32, 16};

GdkPixbuf* sizedIcon(int size) {
  const std::string path = "/app/tavonix/shell/icons/tavonix-" + std::to_string(size) + ".png";
  return gdk_pixbuf_new_from_resource(path.c_str(), nullptr);
}

}  // namespace

GList* applicationIcons() {
  GList* icons = nullptr;
  for (const int size : iconSizes) {
    if (GdkPixbuf* icon = sizedIcon(size); icon != nullptr) icons = g_list_append(icons, icon);
  }
  return icons;
}

GdkPixbuf* notificationIcon() {
  return sizedIcon(128);
}

GdkPixbuf* trayIcon() {
  return sizedIcon(32);
}

std::vector<std::uint8_t> argb32BigEndian(GdkPixbuf* image) {
  const int width = gdk_pixbuf_get_width(image);
  const int height = gdk_pixbuf_get_height(image);
  const int stride = gdk_pixbuf_get_rowstride(image);
  const int channels = gdk_pixbuf_get_n_channels(image);
  const bool alpha = gdk_pixbuf_get_has_alpha(image);
  const guint8* pixels = gdk_pixbuf_read_pixels(image);
  std::vector<std::uint8_t> out;
  out.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  for (int y = 0; y < height; ++y) {
    const guint8* row = pixels + static_cast<std::ptrdiff_t>(y) * stride;
    for (int x = 0; x < width; ++x) {
      const guint8* pixel = row + static_cast<std::ptrdiff_t>(x) * channels;
      out.push_back(alpha ? pixel[3] : 0xff);
      out.push_back(pixel[0]);
      out.push_back(pixel[1]);
      out.push_back(pixel[2]);
    }
  }
  return out;
}

}  // namespace tavonix::shell
