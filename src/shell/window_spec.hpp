#pragma once

#include <array>
#include <string_view>

namespace tavonix::shell {

// The fixed options of one application window.
struct WindowSpec {
  std::string_view name;  // "overview", "friends" or "auth"
  std::string_view title;
  std::string_view face;  // the start URL's "window" query value
  int width;
  int height;
  int minWidth;
  int minHeight;
  int maxWidth;   // 0: unbounded
  int maxHeight;  // 0: unbounded
  bool visibleAtStart;
};

// In the order the windows are created.
inline constexpr std::array<WindowSpec, 3> windowSpecs{{
    {"overview", "Tavonix", "main", 1440, 900, 1120, 700, 0, 0, false},
    {"friends", "Tavonix - Freunde", "friends", 360, 680, 340, 520, 460, 0, false},
    {"auth", "Tavonix - Anmeldung", "auth", 620, 700, 560, 640, 760, 820, true},
}};

}  // namespace tavonix::shell
