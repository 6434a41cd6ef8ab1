// The content cipher: known answers for the build's key, round trips, and the failures a damaged
// or foreign file must produce.
#include <gtest/gtest.h>

#include "BuildSettings.h"
#include "MidiTrack.h"
#include "TestBytes.h"
#include "content/CryptoHelper.h"
#include "content/GlobalKey.h"
#include "platform/io/Crypto.h"

namespace {

using hb::test::BytesOf;
using hb::test::FromHex;
using Velvora::Content::CryptoHelper;

// The fixtures below were made with independent tools (Python's hashlib for the derivation,
// `openssl enc` for the cipher) from the default content settings. A build configured with its
// own pass phrase or salt has other keys, so those checks are skipped there.
bool DefaultContentSettings() {
  std::string passAndSalt = Velvora::Content::GlobalKey::GetMidiKey();
  passAndSalt.append(hb::BuildSettings::kContentSalt.begin(), hb::BuildSettings::kContentSalt.end());
  return hb::test::ToHex(hb::Crypto::Sha256(hb::Crypto::AsBytes(passAndSalt))) ==
         "33458ed0480bc948107edf20b1b649c199ccaf87a044981565488432e8bbcf94";
}

TEST(ContentCipher, DeciphersFilesMadeByIndependentTools) {
  if (!DefaultContentSettings()) GTEST_SKIP() << "the build uses its own content pass phrase or salt";
  EXPECT_EQ(CryptoHelper::DeCryptContentFile(FromHex("f97b6eae87e3b19eec7381fc08dbd4d4")), BytesOf("MThd Hopbeat"));
  // One block that is all padding: empty content.
  EXPECT_TRUE(CryptoHelper::DeCryptContentFile(FromHex("1c0181181c3b46df63391d6b8559ecc6")).empty());
  // Another PBKDF2 password: the raw SHA-256 digest of "abc".
  const auto digest = hb::Crypto::Sha256(hb::Crypto::AsBytes("abc"));
  EXPECT_EQ(CryptoHelper::AES_Decrypt(FromHex("0ecd4e2743ac2d8f44d74012497f376d"), digest), BytesOf("password-abc"));
}

TEST(ContentCipher, EncipherAndDecipherAreInverseByteForByte) {
  hb::tools::MidiTrack track(true);
  track.Tempo(0, 600000).NoteOn(0, 0, 72).NoteOn(120, 0, 72, 0).End();
  const auto plain = hb::tools::MidiFile(1, 480, {track, track});

  const auto packed = CryptoHelper::EnCryptContentFile(plain);
  EXPECT_EQ(packed.size() % 16, 0u);
  EXPECT_GT(packed.size(), plain.size()) << "PKCS#7 always adds padding";
  EXPECT_EQ(CryptoHelper::DeCryptContentFile(packed), plain);
  EXPECT_EQ(CryptoHelper::EnCryptContentFile(CryptoHelper::DeCryptContentFile(packed)), packed);

  // The key and IV come from settings alone, never from the file: two files that start alike
  // encipher to the same first block.
  auto other = plain;
  other.back() ^= 0x01;
  const auto otherPacked = CryptoHelper::EnCryptContentFile(other);
  EXPECT_TRUE(std::equal(packed.begin(), packed.begin() + 16, otherPacked.begin()));
  EXPECT_NE(packed, otherPacked);
}

TEST(ContentCipher, ForeignOrDamagedFilesFailWithTheCipherError) {
  const auto plain = BytesOf(std::string(100, 'x'));
  const auto packed = CryptoHelper::EnCryptContentFile(plain);
  const auto buildDigest = hb::Crypto::Sha256(hb::Crypto::AsBytes(Velvora::Content::GlobalKey::GetMidiKey()));
  ASSERT_EQ(CryptoHelper::AES_Decrypt(packed, buildDigest), plain)
      << "AES_Decrypt with the build's digest is the file cipher";

  const auto wrongDigest = hb::Crypto::Sha256(hb::Crypto::AsBytes("not the pass phrase"));
  struct Case {
    const char* name;
    std::function<void()> decipher;
    const char* message;
  };
  const Case cases[] = {
      {"wrong pass phrase", [&] { CryptoHelper::AES_Decrypt(packed, wrongDigest); },
       "Padding is invalid and cannot be removed."},
      {"last block missing",
       [&] {
         CryptoHelper::DeCryptContentFile({packed.data(), packed.size() - 16});
       },
       "Padding is invalid and cannot be removed."},
      {"truncated mid-block",
       [&] {
         CryptoHelper::DeCryptContentFile({packed.data(), packed.size() - 5});
       },
       "The input data is not a complete block."},
      {"empty file", [&] { CryptoHelper::DeCryptContentFile({}); }, "The input data is not a complete block."},
  };
  for (const Case& c : cases) {
    try {
      c.decipher();
      ADD_FAILURE() << c.name << ": deciphered";
    } catch (const hb::CryptoError& error) {
      EXPECT_STREQ(error.what(), c.message) << c.name;
    }
  }
}

}  // namespace
