// Text encryption: the cipher format (checked against vectors made with `openssl enc`), failure
// reports, checksums and the saved-text encoding.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/io/Log.h"
#include "platform/io/Text.h"
#include "utils/Encryption.h"
#include "utils/FileUtilities.h"

namespace {

using Velvora::Utils::Encryption;
using Velvora::Utils::FileUtilities;

// printf TEXT | openssl enc -aes-128-cbc -K 6b37507a5165<20 zeros> -iv <same> | base64
TEST(Encryption, MatchesIndependentAesCbcVectors) {
  // An expected cipher text made outside this code, so a change to the mode, key padding or
  // initial vector shows up even when encrypting and decrypting still agree with each other.
  struct Case {
    std::string plain, base64;
  };
  // Padding always adds at least one byte, so the empty text fills one 16-byte block (24 Base64
  // characters), and the 20-byte text grows to 32 bytes (44 characters).
  for (const Case& c : std::vector<Case>{{"", "mb5JSZYcL0Btoe0i9FAdMg=="},
                                         {"Hopbeat save {\"a\":1}", "WDNta/yCXWoSOpFpd/FNEMgSWJUMD28rJjJXyL7E9YI="}}) {
    EXPECT_EQ(Encryption::Encrypt(c.plain, "k7PzQe"), c.base64) << c.plain;
    EXPECT_EQ(Encryption::Decrypt(c.base64, "k7PzQe"), c.plain);
    // The network pair must give the same bytes as the plain pair, so text encrypted by one can be
    // read by the other.
    EXPECT_EQ(Encryption::EncryptNetworkMessage(c.plain, "k7PzQe"), c.base64);
    EXPECT_EQ(Encryption::DecryptNetworkMessage(c.base64, "k7PzQe"), c.plain);
  }
}

TEST(Encryption, PasswordIsCutAtSixteenBytesAndPaddedWithZeros) {
  const std::string text = "same key block";
  // The 21-byte password loses "EXTRA", which leaves the same 16 key bytes on both sides.
  EXPECT_EQ(Encryption::Encrypt(text, "0123456789abcdefEXTRA"), Encryption::Encrypt(text, "0123456789abcdef"));
  // Multi-byte UTF-8 is cut by bytes: 15 ASCII bytes + the first byte of "é".
  EXPECT_EQ(Encryption::Encrypt(text, "0123456789abcde\xC3\xA9"), Encryption::Encrypt(text, "0123456789abcde\xC3"));
  // Fifteen bytes leave the last key byte zero, where the longer password has 'f'; a cut one byte
  // too early would make the two equal.
  EXPECT_NE(Encryption::Encrypt(text, "0123456789abcde"), Encryption::Encrypt(text, "0123456789abcdef"));
  // A short password is padded with zero bytes, so an explicit trailing zero changes nothing.
  EXPECT_EQ(Encryption::Encrypt(text, std::string("ab\0", 3)), Encryption::Encrypt(text, "ab"));
}

// A failed Decrypt returns an empty string, which a valid cipher text of "" gives as well, so a
// caller that must tell them apart needs the handler.
TEST(Encryption, DecryptFailuresReportThroughTheHandlerAndTheLog) {
  struct Case {
    const char* name;
    std::string input;
    // The handler's calls in order. A true arrives once the Base64 has been decoded and a false
    // follows if the cipher step then fails, so a first true doesn't yet mean success.
    std::vector<bool> reports;
  };
  const std::string otherKey = Encryption::Encrypt("secret", "another password");
  // "AAAA" decodes to three bytes, too few for a 16-byte block. The wrong key is noticed through
  // the padding of the decrypted bytes; fixed inputs keep that outcome the same in every run.
  for (const Case& c : std::vector<Case>{{"not Base64", "plain save text", {false}},
                                         {"valid Base64, not whole blocks", "AAAA", {true, false}},
                                         {"valid ciphertext, wrong key", otherKey, {true, false}}}) {
    // A fresh capture for each case, so the count below covers this case's warning alone.
    hb::LogCapture log;
    std::vector<bool> reports;
    EXPECT_EQ(Encryption::Decrypt(c.input, "k7PzQe", [&](bool ok) { reports.push_back(ok); }), "") << c.name;
    EXPECT_EQ(reports, c.reports) << c.name;
    // Must be an ASSERT, because the next line reads element 0.
    ASSERT_EQ(log.Count(hb::LogType::Warning), 1) << c.name;
    // rfind with position 0 can match only at the start, which makes this a "starts with" check.
    EXPECT_EQ(log.Lines(hb::LogType::Warning)[0].rfind("Decode Exception: ", 0), 0u) << c.name;
  }
  // The network variant logs the failure as an error instead of a warning, and still returns an
  // empty string.
  hb::LogCapture log;
  EXPECT_EQ(Encryption::DecryptNetworkMessage("%%%", "k7PzQe"), "");
  ASSERT_EQ(log.Count(hb::LogType::Error), 1);
  EXPECT_EQ(log.Lines(hb::LogType::Error)[0].rfind("Decode Exception:", 0), 0u);
}

TEST(Encryption, Md5IsUpperCaseHexOfTheUtf8Bytes) {
  EXPECT_EQ(Encryption::GetMD5Hash(""), "D41D8CD98F00B204E9800998ECF8427E");  // RFC 1321 suite
  EXPECT_EQ(Encryption::GetMD5Hash("abc"), "900150983CD24FB0D6963F7D28E17F72");
  // The byte overload and the text overload must agree on the same three bytes.
  EXPECT_EQ(Encryption::GetMD5Hash(Encryption::Bytes{'a', 'b', 'c'}), Encryption::GetMD5Hash("abc"));
}

TEST(Encryption, ChecksumRoundTripsAndRejectsTamperedOrMalformedInsides) {
  std::optional<std::string> result;
  // The text has a comma of its own, so the split between digest and text must be at the first
  // comma; a hex digest can't contain one.
  ASSERT_TRUE(Encryption::DecryptWithChecksum(Encryption::EncryptWithChecksum("a,b c", "pw"), "pw", result));
  EXPECT_EQ(result, "a,b c");
  // Empty text is a valid result: the optional then holds "", which differs from the empty
  // optional that a failure leaves.
  ASSERT_TRUE(Encryption::DecryptWithChecksum(Encryption::EncryptWithChecksum("", "pw"), "pw", result));
  EXPECT_EQ(result, "");

  const std::string digest = Encryption::GetMD5Hash("text");
  const std::string lower = hb::AsciiLower(digest);
  struct Case {
    const char* name;
    std::string cipherText;
  };
  // Apart from the last two cases, these decrypt without trouble under "pw" and fail on their
  // insides, which should read as an upper-case digest, a comma, then the text that digest belongs
  // to.
  for (const Case& c : std::vector<Case>{
           {"digest of another text", Encryption::Encrypt(Encryption::GetMD5Hash("other") + ",text", "pw")},
           {"lower-case digest", Encryption::Encrypt(lower + ",text", "pw")},
           {"no comma", Encryption::Encrypt(digest + "text", "pw")},
           {"comma first", Encryption::Encrypt("," + digest, "pw")},
           {"wrong key", Encryption::EncryptWithChecksum("text", "other pw")},
           {"not Base64", "text"}}) {
    hb::LogCapture quiet;
    // Filled beforehand to prove that a failure clears the output and doesn't leave an earlier
    // value standing.
    result = "left over";
    EXPECT_FALSE(Encryption::DecryptWithChecksum(c.cipherText, "pw", result)) << c.name;
    EXPECT_FALSE(result.has_value()) << c.name;
  }
}

TEST(FileUtilitiesEncoding, SavedTextsEncryptAndOldPlainTextsStillLoad) {
  // The flag is static and shared by the whole test program; the checks below mean nothing unless
  // it starts out true.
  ASSERT_TRUE(FileUtilities::IS_ENCYPT_GAME);

  const std::string empty = FileUtilities::EncodeData("");
  // One 16-byte padding block in Base64: six groups of four characters.
  EXPECT_EQ(empty.size(), 24u);
  EXPECT_EQ(FileUtilities::DecodeData(empty), "");
  const std::string save = "{\"ListSongs\":[{\"Id\":0}]}";
  EXPECT_NE(FileUtilities::EncodeData(save), save);
  EXPECT_EQ(FileUtilities::DecodeData(FileUtilities::EncodeData(save)), save);

  hb::LogCapture log;
  // JSON isn't valid Base64, so decoding fails, and DecodeData then hands back its input unchanged
  // at the price of one warning.
  EXPECT_EQ(FileUtilities::DecodeData(save), save);
  EXPECT_EQ(log.Count(hb::LogType::Warning), 1);

  // With the flag off both directions pass text through, so even real cipher text comes back
  // undecoded.
  FileUtilities::IS_ENCYPT_GAME = false;
  EXPECT_EQ(FileUtilities::EncodeData(save), save);
  EXPECT_EQ(FileUtilities::DecodeData(empty), empty);
  // Later tests see the same static flag, so it has to be put back. The two checks above are
  // EXPECTs, which carry on after a failure and so still reach this line.
  FileUtilities::IS_ENCYPT_GAME = true;
}

}  // namespace
