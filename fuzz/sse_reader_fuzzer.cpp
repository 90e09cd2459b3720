// The realtime event stream as the platform may send it. The same body is
// read once whole and once in pieces of varying size, as the network hands
// it over; both readings must end alike.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "api/sse_reader.hpp"

namespace {

using namespace tavonix;

Result<models::RealtimeSignal> readWhole(std::int64_t after, std::string_view body) {
  api::SSEReader reader(after);
  reader.feed(body);
  return reader.result();
}

Result<models::RealtimeSignal> readInPieces(std::int64_t after, std::string_view body, std::uint32_t cuts) {
  api::SSEReader reader(after);
  while (!body.empty()) {
    // A small generator picks the piece lengths, 1 to 16 bytes.
    cuts = cuts * 1103515245u + 12345u;
    const std::size_t length = std::min<std::size_t>(body.size(), 1 + (cuts >> 16) % 16);
    if (!reader.feed(body.substr(0, length))) break;
    body.remove_prefix(length);
  }
  return reader.result();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const auto after = input.ConsumeIntegral<std::int64_t>();
  const auto cuts = input.ConsumeIntegral<std::uint32_t>();
  const std::string body = input.ConsumeRemainingBytesAsString();

  const auto whole = readWhole(after, body);
  const auto pieces = readInPieces(after, body, cuts);
  if (whole.has_value() != pieces.has_value()) __builtin_trap();
  if (whole) {
    if (whole->Sequence != pieces->Sequence || whole->Type != pieces->Type) __builtin_trap();
  } else if (whole.error().text() != pieces.error().text()) {
    __builtin_trap();
  }
  return 0;
}
