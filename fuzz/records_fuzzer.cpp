// Platform answers decoded into every record kind the client reads. The input
// is the record's name, a line feed and the answer body, so the committed
// seeds stay aimed at their record when the list of records changes. Whatever
// decodes must encode, and that encoding must decode to the same encoding.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "api/api_error.hpp"
#include "models/all_records.hpp"
#include "models/session.hpp"

namespace {

using namespace tavonix;

using Decoder = void (*)(std::string_view);

template <class T>
void decodeAs(std::string_view body) {
  auto decoded = json::decode<T>(body, json::Trailing::Ignore);
  if (!decoded) return;
  const std::string encoded = json::encode(*decoded);
  auto again = json::decode<T>(encoded, json::Trailing::Reject);
  if (!again || json::encode(*again) != encoded) __builtin_trap();
}

// Error bodies have their own decoder; its text is what the user gets to see.
void decodeErrorBody(std::string_view body) {
  if (api::decodeAPIError(400, body).text().empty()) __builtin_trap();
}

// The sign-in service's answers are records too, though the front end never
// sees them.
using DecodedRecords = decltype(std::tuple_cat(
    std::declval<models::AllRecords>(), std::declval<std::tuple<models::TokenResponse, models::UserInfo>>()));

template <class... Records>
std::map<std::string, Decoder, std::less<>> decodersFor(std::tuple<Records...>*) {
  std::map<std::string, Decoder, std::less<>> decoders{
      {std::string(json::detail::RecordCodec<Records>::name()), &decodeAs<Records>}...};
  decoders.emplace("APIError", &decodeErrorBody);
  return decoders;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const auto decoders = decodersFor(static_cast<DecodedRecords*>(nullptr));
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const auto newline = input.find('\n');
  if (newline == std::string_view::npos) return 0;
  const auto decoder = decoders.find(input.substr(0, newline));
  if (decoder == decoders.end()) return 0;
  decoder->second(input.substr(newline + 1));
  return 0;
}
