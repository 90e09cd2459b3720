// Avatar data URLs as the front end hands them over (a picked file, read by
// the web view). What is accepted must be 1 byte to 5 MiB of one of the two
// image types, and must survive a second trip through Base64 unchanged.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/base64.hpp"
#include "services/account_service.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tavonix;
  const std::string_view dataURL(reinterpret_cast<const char*>(data), size);
  const auto avatar = services::decodeAvatarDataURL(dataURL);
  if (!avatar) return 0;
  if (avatar->bytes.empty() || avatar->bytes.size() > 5 * 1024 * 1024) __builtin_trap();
  if (avatar->contentType != "image/png" && avatar->contentType != "image/jpeg") __builtin_trap();
  const auto again = decodeBase64(encodeBase64(avatar->bytes));
  if (!again || *again != avatar->bytes) __builtin_trap();
  return 0;
}
