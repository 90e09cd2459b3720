#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// OpenSSL's EVP_MD_CTX, kept out of this header.
struct evp_md_ctx_st;

namespace tavonix {

// The 32 bytes of a SHA-256 digest.
using Sha256Digest = std::array<std::uint8_t, 32>;

// Streaming SHA-256 (OpenSSL EVP). digest() and hexDigest() do not end the
// computation: more data may follow and a later call covers all of it. Not safe for concurrent use of one
// object.
class Sha256 {
 public:
  Sha256();
  ~Sha256();
  Sha256(Sha256&& other) noexcept;
  Sha256& operator=(Sha256&& other) noexcept;
  Sha256(const Sha256&) = delete;
  Sha256& operator=(const Sha256&) = delete;

  Sha256& update(std::string_view data);
  Sha256& update(const void* data, std::size_t size);

  // The digest of everything passed to update() so far.
  Sha256Digest digest() const;
  // The same as 64 lower-case hexadecimal digits.
  std::string hexDigest() const;

  // Starts over as if newly constructed.
  void reset();

 private:
  ::evp_md_ctx_st* ctx_;
};

// One-shot forms.
Sha256Digest sha256(std::string_view data);
std::string sha256Hex(std::string_view data);

// Lower-case hexadecimal text of the bytes.
std::string toHex(const Sha256Digest& digest);

}  // namespace tavonix
