/*
 * Hashes known inputs both through the one-shot functions and through the incremental Sha256
 * object, and requires the same digest from each. The vector table is shared: later tests pick its
 * rows by index, so changing the order of the rows breaks them.
 */
#include "core/sha256.hpp"

#include <gtest/gtest.h>

#include <string>

namespace tavonix {
namespace {

struct Vector {
  std::string input;
  std::string hex;
};

// FIPS 180-2 / NIST examples, the empty input and bytes that are not text
// (the last value computed with coreutils' sha256sum).
const Vector vectors[] = {
    {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
     "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    {"The quick brown fox jumps over the lazy dog",
     "d7a8fbb307d7809469ca9abcb0082e4f8d5651e46d3cdb762d02d0bf37c9e592"},
    {std::string("\0\x01\xff", 3), "26a66b061e8f48f39927c312f25293959729eee95978e2892d49d3512a5cc092"},
};

TEST(Sha256Test, OneShotKnownVectors) {
  for (const Vector& v : vectors) {
    SCOPED_TRACE(v.hex);
    EXPECT_EQ(sha256Hex(v.input), v.hex);
    EXPECT_EQ(toHex(sha256(v.input)), v.hex);
  }
}

TEST(Sha256Test, DigestBytes) {
  const Sha256Digest d = sha256("abc");
  EXPECT_EQ(d.size(), 32u);
  EXPECT_EQ(d[0], 0xba);
  EXPECT_EQ(d[31], 0xad);
}

TEST(Sha256Test, MillionAs) {
  Sha256 h;
  const std::string chunk(1000, 'a');
  // 1000 updates of 1000 bytes make one million. 1000 is no multiple of SHA-256's 64-byte block
  // (15 blocks leave 40 bytes), so the remainder has to carry over between calls.
  for (int i = 0; i < 1000; ++i) h.update(chunk);
  EXPECT_EQ(h.hexDigest(), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

TEST(Sha256Test, StreamingMatchesOneShotForEverySplit) {
  const std::string text = vectors[2].input;
  // The bound is inclusive: the cuts at 0 and at 56 make the first or the second update empty.
  for (std::size_t cut = 0; cut <= text.size(); ++cut) {
    Sha256 h;
    h.update(std::string_view(text).substr(0, cut)).update(std::string_view(text).substr(cut));
    ASSERT_EQ(h.hexDigest(), vectors[2].hex) << cut;
  }
}

TEST(Sha256Test, DigestDoesNotEndTheComputation) {
  Sha256 h;
  h.update("ab");
  EXPECT_EQ(h.hexDigest(), sha256Hex("ab"));
  // Asking twice shows that reading the digest leaves the state alone; the next update then goes
  // on from "ab" to "abc".
  EXPECT_EQ(h.hexDigest(), sha256Hex("ab"));
  h.update("c");
  EXPECT_EQ(h.hexDigest(), vectors[1].hex);
  EXPECT_EQ(h.digest(), sha256("abc"));
}

TEST(Sha256Test, ResetAndMove) {
  Sha256 h;
  h.update("garbage");
  h.reset();
  EXPECT_EQ(h.hexDigest(), vectors[0].hex);
  h.update("abc");
  Sha256 moved = std::move(h);
  EXPECT_EQ(moved.hexDigest(), vectors[1].hex);
  // The moved-from object gets a fresh state by assignment before it is used again.
  h = Sha256();
  h.update("abc");
  EXPECT_EQ(h.hexDigest(), vectors[1].hex);
}

TEST(Sha256Test, BinaryInput) {
  // Without the length the string would end at its leading zero byte.
  const std::string bytes("\0\x01\xff", 3);
  Sha256 h;
  h.update(bytes.data(), bytes.size());
  EXPECT_EQ(h.hexDigest(), sha256Hex(bytes));
  EXPECT_NE(sha256Hex(bytes), sha256Hex(std::string("\0", 1)));
}

}  // namespace
}  // namespace tavonix
