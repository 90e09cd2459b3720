#pragma once

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdint>
#include <vector>

namespace tavonix::shell {

// The application icon in the sizes of its icon group, 256 down to 16
// pixels square, for the window manager to choose from: the full-size image
// would cost every window megabytes of icon data in the client and the X
// server. Free with g_list_free_full(icons, g_object_unref).
GList* applicationIcons();
// The application icon at the size a desktop notification shows it.
GdkPixbuf* notificationIcon();
GdkPixbuf* trayIcon();

// The pixels as a StatusNotifierItem's IconPixmap carries them: ARGB32 in
// network byte order, row by row.
std::vector<std::uint8_t> argb32BigEndian(GdkPixbuf* image);

}  // namespace tavonix::shell
