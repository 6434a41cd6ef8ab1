// Known-answer tests of the cryptography layer (published vectors), and its error contract.
#include <gtest/gtest.h>

#include "TestBytes.h"
#include "platform/io/Crypto.h"

namespace {

using hb::Crypto;
using hb::test::BytesOf;
using hb::test::FromHex;
using hb::test::ToHex;

TEST(Crypto, DigestsMatchPublishedVectors) {
  EXPECT_EQ(ToHex(Crypto::Sha256(Crypto::AsBytes("abc"))),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // Hashing no bytes is valid input: the digest's own padding still gives one block to work on, so
  // an empty span must yield this fixed value and not an error.
  EXPECT_EQ(ToHex(Crypto::Md5(Crypto::AsBytes(""))), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(ToHex(Crypto::Md5(Crypto::AsBytes("abc"))), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(Crypto, Pbkdf2HmacSha1MatchesRfc6070AtAnyLength) {
  struct Case {
    const char* password;
    const char* salt;
    int iterations;
    std::size_t length;
    const char* expected;
  };
  // The iteration counts 1, 2 and 4096 separate the first HMAC from the XOR chain built on it. The
  // 25-byte case is longer than one 20-byte SHA-1 output, so it needs a second derived block cut
  // to 5 bytes.
  const Case cases[] = {
      {"password", "salt", 1, 20, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
      {"password", "salt", 2, 20, "ea600e44311f192490414fa62d3027f05da0c066"},
      {"password", "salt", 4096, 20, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
      {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25,
       "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(
        ToHex(Crypto::Pbkdf2HmacSha1(Crypto::AsBytes(c.password), Crypto::AsBytes(c.salt), c.iterations, c.length)),
        c.expected)
        << c.password << " x" << c.iterations;
  }
  // A longer draw continues the same stream: a key and an IV taken one after the other from one
  // derivation are the first 32 and the next 16 bytes of a 48-byte draw.
  const auto long48 = Crypto::Pbkdf2HmacSha1(Crypto::AsBytes("password"), Crypto::AsBytes("salt"), 2, 48);
  // 40 hex digits are 20 bytes, the first SHA-1 block. Password, salt and count equal those of the
  // second case above, so asking for 48 bytes must leave that block unchanged.
  EXPECT_EQ(ToHex(long48).substr(0, 40), "ea600e44311f192490414fa62d3027f05da0c066");
  EXPECT_THROW(Crypto::Pbkdf2HmacSha1(Crypto::AsBytes("p"), Crypto::AsBytes("s"), 0, 16), hb::CryptoError);
}

TEST(Crypto, AesCbcMatchesNistVectorsAndPadsWithPkcs7) {
  // NIST SP 800-38A, F.2.1 (AES-128) and F.2.5 (AES-256), first block.
  const auto iv = FromHex("000102030405060708090a0b0c0d0e0f");
  const auto plain = FromHex("6bc1bee22e409f96e93d7e117393172a");
  struct Case {
    const char* key;
    const char* firstBlock;
  };
  // The key length alone selects the AES variant: 32 hex digits make a 16-byte key for AES-128, 64
  // make a 32-byte key for AES-256.
  for (const Case& c :
       {Case{"2b7e151628aed2a6abf7158809cf4f3c", "7649abac8119b246cee98e9b12e9197d"},
        Case{"603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4", "f58c4c04d6e5f1ba779eabfb5f7bfbd6"}}) {
    const auto key = FromHex(c.key);
    const auto cipher = Crypto::AesCbcEncrypt(plain, key, iv);
    // Padding must be removable without ambiguity, so 16 bytes of plain text gain 16 bytes of
    // value 0x10. The assertion also stops the test before the block comparison if the size is
    // wrong.
    ASSERT_EQ(cipher.size(), 32u) << "a whole block of plain text gets a whole block of padding";
    // Only the first 16 bytes can be compared with the vector, because the second block here holds
    // enciphered padding.
    EXPECT_EQ(ToHex(cipher).substr(0, 32), c.firstBlock);
    EXPECT_EQ(Crypto::AesCbcDecrypt(cipher, key, iv), plain);
  }
}

TEST(Crypto, AesCbcDecryptRejectsBadInputWithTheCipherMessages) {
  const auto key = FromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
  const auto iv = FromHex("000102030405060708090a0b0c0d0e0f");
  // 17 bytes of text spill into a second block and get 15 bytes of 0x0f, so the cipher text is 32
  // bytes long.
  const auto good = Crypto::AesCbcEncrypt(BytesOf("seventeen bytes!!"), key, iv);
  // The NIST block deciphers to plain text ending in 0x2a, which is no PKCS#7 padding.
  const auto unpadded = FromHex("f58c4c04d6e5f1ba779eabfb5f7bfbd6");
  struct Case {
    std::vector<std::uint8_t> input;
    const char* message;
  };
  // Lengths 0, 31 and 17 are not positive multiples of 16 and must be reported as incomplete
  // blocks, whatever their bytes. The last case has a full 16 bytes, so it gets as far as the
  // padding check: 0x2a is 42, more than a block can hold.
  const Case cases[] = {
      {{}, "The input data is not a complete block."},
      {std::vector<std::uint8_t>(good.begin(), good.end() - 1), "The input data is not a complete block."},
      {std::vector<std::uint8_t>(17, 0), "The input data is not a complete block."},
      {unpadded, "Padding is invalid and cannot be removed."},
  };
  for (const Case& c : cases) {
    try {
      Crypto::AesCbcDecrypt(c.input, key, iv);
      ADD_FAILURE() << "no error for " << c.input.size() << " bytes";
    } catch (const hb::CryptoError& error) {
      EXPECT_STREQ(error.what(), c.message) << c.input.size() << " bytes";
    }
  }
  // AES accepts keys of 16, 24 or 32 bytes and a 16-byte IV for CBC. These calls pass 4 and 2
  // bytes with otherwise good input, so the size is the sole reason to fail.
  EXPECT_THROW(Crypto::AesCbcDecrypt(good, FromHex("00112233"), iv), hb::CryptoError) << "bad key size";
  EXPECT_THROW(Crypto::AesCbcDecrypt(good, key, FromHex("0011")), hb::CryptoError) << "bad IV size";
  EXPECT_EQ(Crypto::AesCbcDecrypt(good, key, iv), BytesOf("seventeen bytes!!")) << "errors leave no state behind";
}

TEST(Crypto, Base64MatchesRfc4648AndRejectsMalformedText) {
  // The lengths cover each remainder modulo 3: one byte left over encodes with two padding signs,
  // two bytes with one, none without padding.
  const std::pair<const char*, const char*> vectors[] = {{"", ""},        {"f", "Zg=="},        {"fo", "Zm8="},
                                                         {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"foobar", "Zm9vYmFy"}};
  for (const auto& [plain, encoded] : vectors) {
    EXPECT_EQ(Crypto::Base64Encode(Crypto::AsBytes(plain)), encoded);
    EXPECT_EQ(Crypto::Base64Decode(encoded), BytesOf(plain)) << encoded;
  }
  const std::vector<std::uint8_t> allBytes = [] {
    // 256 bytes are 85 groups of three and one byte more, so the round trip covers each byte value
    // and also ends in padding.
    std::vector<std::uint8_t> bytes(256);
    for (int i = 0; i < 256; ++i) bytes[i] = static_cast<std::uint8_t>(i);
    return bytes;
  }();
  EXPECT_EQ(Crypto::Base64Decode(Crypto::Base64Encode(allBytes)), allBytes);
  EXPECT_EQ(Crypto::Base64Decode(" Zm9v\r\nYmFy\t"), BytesOf("foobar")) << "white space is skipped";

  // In order: too few characters, a stray padding sign, one symbol that carries only 6 bits, a
  // character outside the alphabet, padding at the front, data after padding, and seven characters
  // once the newline is skipped.
  for (const char* bad : {"Zm9", "Zm9v=", "Z===", "Zm!v", "=Zm9", "Zg=a", "Zm9vYg=\n"}) {
    EXPECT_THROW(Crypto::Base64Decode(bad), hb::CryptoError) << bad;
  }
}

}  // namespace
