/*
 * Enciphers and deciphers content with AES-CBC, using a key and IV that Derive computes from a
 * password. The password calls derive afresh each time, while the content file calls share the
 * pair cached by ContentKey. Both directions use the same derivation, so each pair of calls undoes
 * the other.
 */
#include "content/CryptoHelper.h"

#include <algorithm>
#include <array>
#include <string>

#include "BuildSettings.h"
#include "content/GlobalKey.h"
#include "platform/io/Crypto.h"

namespace Velvora::Content {
namespace {

// Changing this count changes every derived key, so files enciphered earlier would no longer
// decipher.
constexpr int kIterations = 1000;

struct KeyAndIv {
  std::array<std::uint8_t, 32> key{};
  std::array<std::uint8_t, 16> iv{};
};

KeyAndIv Derive(CryptoHelper::ByteView password) {
  const auto& salt = hb::BuildSettings::kContentSalt;
  const hb::Crypto::Bytes derived = hb::Crypto::Pbkdf2HmacSha1(password, salt, kIterations, 48);
  KeyAndIv result;
  std::copy_n(derived.begin(), 32, result.key.begin());
  std::copy_n(derived.begin() + 32, 16, result.iv.begin());
  return result;
}

// Key and IV depend on build settings only, so every content file of a process shares them.
const KeyAndIv& ContentKey() {
  // A local static is initialised once even when threads race; if the derivation throws, the next
  // call tries again.
  static const KeyAndIv key = [] {
    const std::string passPhrase = GlobalKey::GetMidiKey();
    // The PBKDF2 password is the 32-byte digest, so AES_Decrypt matches this key only when given
    // the digest, not the phrase.
    return Derive(hb::Crypto::Sha256(hb::Crypto::AsBytes(passPhrase)));
  }();
  return key;
}

}  // namespace

CryptoHelper::Bytes CryptoHelper::AES_Decrypt(ByteView bytesToBeDecrypted, ByteView passwordBytes) {
  const KeyAndIv derived = Derive(passwordBytes);
  return hb::Crypto::AesCbcDecrypt(bytesToBeDecrypted, derived.key, derived.iv);
}

CryptoHelper::Bytes CryptoHelper::DeCryptContentFile(ByteView bytesToBeDecrypted) {
  const KeyAndIv& derived = ContentKey();
  return hb::Crypto::AesCbcDecrypt(bytesToBeDecrypted, derived.key, derived.iv);
}

CryptoHelper::Bytes CryptoHelper::AES_Encrypt(ByteView bytesToBeEncrypted, ByteView passwordBytes) {
  const KeyAndIv derived = Derive(passwordBytes);
  return hb::Crypto::AesCbcEncrypt(bytesToBeEncrypted, derived.key, derived.iv);
}

CryptoHelper::Bytes CryptoHelper::EnCryptContentFile(ByteView bytesToBeEncrypted) {
  const KeyAndIv& derived = ContentKey();
  return hb::Crypto::AesCbcEncrypt(bytesToBeEncrypted, derived.key, derived.iv);
}

}  // namespace Velvora::Content
