// The song-content cipher. A content file is nothing but AES-256-CBC ciphertext with PKCS#7
// padding; key and IV are bytes 0-31 and 32-47 of one PBKDF2-HMAC-SHA1 derivation (1000
// iterations, the build's content salt) whose password is the SHA-256 digest of the build's
// content pass phrase.
//
//   CryptoHelper::DeCryptContentFile(bytes)     what the game uses: the build's own key
//   CryptoHelper::AES_Decrypt(bytes, password)  the same with another PBKDF2 password
//   CryptoHelper::EnCryptContentFile(bytes)     the packer's counterpart; the game never enciphers
//   CryptoHelper::AES_Encrypt(bytes, password)
//
// Errors of the cipher reach the caller as hb::CryptoError; nothing partial is returned. The
// build's key is derived once per process, on first use, from any thread.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace Velvora::Content {

class CryptoHelper {
 public:
  using Bytes = std::vector<std::uint8_t>;
  using ByteView = std::span<const std::uint8_t>;

  static Bytes AES_Decrypt(ByteView bytesToBeDecrypted, ByteView passwordBytes);
  static Bytes DeCryptContentFile(ByteView bytesToBeDecrypted);

  static Bytes AES_Encrypt(ByteView bytesToBeEncrypted, ByteView passwordBytes);
  static Bytes EnCryptContentFile(ByteView bytesToBeEncrypted);
};

}  // namespace Velvora::Content
