#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "core/json/record.hpp"

namespace tavonix::testing {

// Decodes an answer and writes it back the way the front end receives it.
template <class T>
std::string reencode(std::string_view text) {
  const auto decoded = json::decode<T>(text);
  EXPECT_TRUE(decoded) << decoded.error().text();
  return decoded ? json::encode(*decoded) : std::string();
}

}  // namespace tavonix::testing
