/*
 * Chains small steps to turn text into encrypted Base64 and back: text to bytes, a cipher built
 * afresh from the password, AES, then Base64. The checksum methods wrap the same password-based
 * pair, so a change to key setup affects them together, along with ciphertext already stored.
 * Encrypting lets exceptions through, while password-based decrypting catches them, logs and
 * returns an empty text.
 */
#include "utils/Encryption.h"

#include <algorithm>
#include <exception>

#include "platform/io/Crypto.h"
#include "platform/io/Log.h"

namespace Velvora::Utils {
namespace {

using hb::Crypto;

// The high half of each byte comes first, so 0x3F becomes "3F" and sixteen bytes fill the 32
// reserved characters.
std::string HexUpper(const std::array<std::uint8_t, 16>& digest) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  hex.reserve(32);
  for (std::uint8_t byte : digest) {
    hex.push_back(kDigits[byte >> 4]);
    hex.push_back(kDigits[byte & 0x0F]);
  }
  return hex;
}

std::string ToText(const Encryption::Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }
Encryption::Bytes ToBytes(const std::string& text) { return Encryption::Bytes(text.begin(), text.end()); }

}  // namespace

Encryption::RijndaelManaged Encryption::GetRijndaelManaged(const std::string& secretKey) {
  RijndaelManaged cipher;
  // The smaller length bounds the copy: "abc" fills three bytes and leaves thirteen zero, while 20
  // characters stop after 16.
  std::copy_n(secretKey.begin(), std::min(secretKey.size(), cipher.key.size()), cipher.key.begin());
  // Must follow the copy, or the vector would stay all zero and no longer match existing
  // ciphertext.
  cipher.iv = cipher.key;
  return cipher;
}

Encryption::Bytes Encryption::Encrypt(const Bytes& plainBytes, const RijndaelManaged& cipher) {
  return Crypto::AesCbcEncrypt(plainBytes, cipher.key, cipher.iv);
}

Encryption::Bytes Encryption::Decrypt(const Bytes& encryptedData, const RijndaelManaged& cipher) {
  return Crypto::AesCbcDecrypt(encryptedData, cipher.key, cipher.iv);
}

std::string Encryption::Encrypt(const std::string& plainText, const std::string& key,
                                const std::function<void(bool)>& result) {
  return Encrypt(ToBytes(plainText), key, result);
}

std::string Encryption::Encrypt(const Bytes& plainBytes, const std::string& key,
                                const std::function<void(bool)>& /*result*/) {
  return Crypto::Base64Encode(Encrypt(plainBytes, GetRijndaelManaged(key)));
}

std::string Encryption::Decrypt(const std::string& encryptedText, const std::string& key,
                                const std::function<void(bool)>& result) {
  try {
    Bytes encrypted = Crypto::Base64Decode(encryptedText);
    // Reported before the cipher runs, so a handler must take its latest call as the answer. A
    // standard exception thrown by the handler is also caught below.
    if (result) result(true);
    return ToText(Decrypt(encrypted, GetRijndaelManaged(key)));
  } catch (const std::exception& e) {
    hb::Log::Warning(std::string("Decode Exception: ") + e.what());
    if (result) result(false);
    return {};
  }
}

std::string Encryption::EncryptNetworkMessage(const std::string& plainText, const std::string& key) {
  return Encrypt(plainText, key);
}

std::string Encryption::DecryptNetworkMessage(const std::string& encryptedText, const std::string& key) {
  try {
    return ToText(Decrypt(Crypto::Base64Decode(encryptedText), GetRijndaelManaged(key)));
  } catch (const std::exception& e) {
    hb::Log::Error(std::string("Decode Exception:") + e.what());
    return {};
  }
}

// OpenSSL's one-shot digest keeps no state between calls, so unlike a shared hasher object it
// needs no lock when worker threads hash at the same time.
std::string Encryption::GetMD5Hash(const std::string& plainText) {
  return HexUpper(Crypto::Md5(Crypto::AsBytes(plainText)));
}

std::string Encryption::GetMD5Hash(const Bytes& plainBytes) { return HexUpper(Crypto::Md5(plainBytes)); }

std::string Encryption::EncryptWithChecksum(const std::string& plainText, const std::string& key) {
  return Encrypt(GetMD5Hash(plainText) + "," + plainText, key);
}

bool Encryption::DecryptWithChecksum(const std::string& encryptedText, const std::string& key,
                                     std::optional<std::string>& result) {
  result.reset();
  std::string s = Decrypt(encryptedText, key);
  // The digest is hex and holds no comma, so the first one is the divider: "<digest>,a,b" yields
  // the text "a,b". A failed decryption gives "", which has no comma and returns false here.
  std::size_t i = s.find(',');
  if (i == std::string::npos || i < 1) return false;
  std::string digest = s.substr(0, i);
  std::string text = s.substr(i + 1);
  if (digest != GetMD5Hash(text)) return false;
  result = std::move(text);
  return true;
}

}  // namespace Velvora::Utils
