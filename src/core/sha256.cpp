#include "core/sha256.hpp"

#include <openssl/evp.h>

#include <cstdlib>
#include <new>
#include <utility>

namespace tavonix {
namespace {

// SHA-256 cannot fail once the context exists; a failure here means the
// OpenSSL installation is broken, which no caller could handle.
void check(int ok) {
  if (ok != 1) std::abort();
}

EVP_MD_CTX* newContext() {
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  if (ctx == nullptr) throw std::bad_alloc();
  check(EVP_DigestInit_ex(ctx, EVP_sha256(), nullptr));
  return ctx;
}

}  // namespace

Sha256::Sha256() : ctx_(newContext()) {}

Sha256::~Sha256() {
  EVP_MD_CTX_free(ctx_);
}

Sha256::Sha256(Sha256&& other) noexcept : ctx_(std::exchange(other.ctx_, nullptr)) {}

Sha256& Sha256::operator=(Sha256&& other) noexcept {
  if (this != &other) {
    EVP_MD_CTX_free(ctx_);
    ctx_ = std::exchange(other.ctx_, nullptr);
  }
  return *this;
}

Sha256& Sha256::update(std::string_view data) {
  return update(data.data(), data.size());
}

Sha256& Sha256::update(const void* data, std::size_t size) {
  if (ctx_ == nullptr) ctx_ = newContext();  // a moved-from object starts over
  if (size > 0) check(EVP_DigestUpdate(ctx_, data, size));
  return *this;
}

Sha256Digest Sha256::digest() const {
  Sha256Digest out{};
  EVP_MD_CTX* copy = ctx_ != nullptr ? EVP_MD_CTX_new() : newContext();
  if (copy == nullptr) throw std::bad_alloc();
  if (ctx_ != nullptr) check(EVP_MD_CTX_copy_ex(copy, ctx_));
  unsigned int length = 0;
  check(EVP_DigestFinal_ex(copy, out.data(), &length));
  EVP_MD_CTX_free(copy);
  if (length != out.size()) std::abort();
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
  check(EVP_DigestInit_ex(ctx_, EVP_sha256(), nullptr));
}

Sha256Digest sha256(std::string_view data) {
  Sha256Digest out{};
  unsigned int length = 0;
  check(EVP_Digest(data.data(), data.size(), out.data(), &length, EVP_sha256(), nullptr));
  if (length != out.size()) std::abort();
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
