#include "core/sha256.hpp"

#include <nettle/sha2.h>

#include <utility>

namespace tavonix {
namespace {

std::unique_ptr<::sha256_ctx> newContext() {
  auto ctx = std::make_unique<::sha256_ctx>();
  sha256_init(ctx.get());
  return ctx;
}

}  // namespace

Sha256::Sha256() : ctx_(newContext()) {}

Sha256::~Sha256() = default;

Sha256::Sha256(Sha256&& other) noexcept = default;

Sha256& Sha256::operator=(Sha256&& other) noexcept = default;

Sha256& Sha256::update(std::string_view data) {
  return update(data.data(), data.size());
}

Sha256& Sha256::update(const void* data, std::size_t size) {
  if (ctx_ == nullptr) ctx_ = newContext();  // a moved-from object starts over
  if (size > 0) sha256_update(ctx_.get(), size, static_cast<const std::uint8_t*>(data));
  return *this;
}

Sha256Digest Sha256::digest() const {
  Sha256Digest out{};
  // nettle's digest resets its context, so it works on a copy.
  ::sha256_ctx copy{};
  if (ctx_ != nullptr) {
    copy = *ctx_;
  } else {
    sha256_init(&copy);
  }
  sha256_digest(&copy, out.size(), out.data());
  return out;
}

std::string Sha256::hexDigest() const {
  return toHex(digest());
}

void Sha256::reset() {
  if (ctx_ == nullptr) {
    ctx_ = newContext();
    return;
  }
  sha256_init(ctx_.get());
}

Sha256Digest sha256(std::string_view data) {
  Sha256Digest out{};
  ::sha256_ctx ctx{};
  sha256_init(&ctx);
  sha256_update(&ctx, data.size(), reinterpret_cast<const std::uint8_t*>(data.data()));
  sha256_digest(&ctx, out.size(), out.data());
  return out;
}

std::string sha256Hex(std::string_view data) {
  return toHex(sha256(data));
}

std::string toHex(const Sha256Digest& digest) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string out;
  out.reserve(digest.size() * 2);
  for (std::uint8_t byte : digest) {
    out.push_back(digits[byte >> 4]);
    out.push_back(digits[byte & 0x0f]);
  }
  return out;
}

}  // namespace tavonix
