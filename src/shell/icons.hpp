#pragma once

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdint>
#include <vector>

namespace tavonix::shell {

// The images compiled into the program, as new references.
GdkPixbuf* applicationIcon();
GdkPixbuf* trayIcon();

// The pixels as a StatusNotifierItem's IconPixmap carries them: ARGB32 in
// network byte order, row by row.
std::vector<std::uint8_t> argb32BigEndian(GdkPixbuf* image);

}  // namespace tavonix::shell
