// Texts and bytes to Base64 AES ciphertext and back, optionally with an MD5 checksum inside, and
// MD5 hex digests.
//
//   Encrypt(text, password) -> Base64        Decrypt(base64, password) -> text, or "" on failure
//   EncryptWithChecksum / DecryptWithChecksum  the same with "<MD5 hex>,<text>" inside, checked
//   GetMD5Hash(text or bytes) -> 32 upper-case hex digits
//
// The cipher: AES-128-CBC with PKCS#7 padding; key and initialisation vector are both the key
// block, the password's UTF-8 bytes copied into 16 zero bytes (a longer password is cut at 16).
// Nothing here touches the engine except the log, so every function may run on a worker thread.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Velvora::Utils {

class Encryption {
 public:
  using Bytes = std::vector<std::uint8_t>;

  // The cipher set up for one password.
  struct RijndaelManaged {
    std::array<std::uint8_t, 16> key{};
    std::array<std::uint8_t, 16> iv{};
  };

  static RijndaelManaged GetRijndaelManaged(const std::string& secretKey);
  // One whole transform each; they raise hb::CryptoError on bad input.
  static Bytes Encrypt(const Bytes& plainBytes, const RijndaelManaged& cipher);
  static Bytes Decrypt(const Bytes& encryptedData, const RijndaelManaged& cipher);

  // `result` is accepted and never called, as callers of the encrypting forms expect.
  static std::string Encrypt(const std::string& plainText, const std::string& key,
                             const std::function<void(bool)>& result = {});
  static std::string Encrypt(const Bytes& plainBytes, const std::string& key,
                             const std::function<void(bool)>& result = {});
  // `result(true)` once the Base64 decodes, `result(false)` when any step fails (so valid Base64
  // that does not decrypt reports true, then false); a failure also writes one warning line.
  static std::string Decrypt(const std::string& encryptedText, const std::string& key,
                             const std::function<void(bool)>& result = {});

  static std::string EncryptNetworkMessage(const std::string& plainText, const std::string& key);
  // A failure writes one error line and gives the empty text.
  static std::string DecryptNetworkMessage(const std::string& encryptedText, const std::string& key);

  static std::string GetMD5Hash(const std::string& plainText);
  static std::string GetMD5Hash(const Bytes& plainBytes);

  static std::string EncryptWithChecksum(const std::string& plainText, const std::string& key);
  // True, with `result` the plain text, only when the inner digest matches; otherwise false and
  // `result` empty.
  static bool DecryptWithChecksum(const std::string& encryptedText, const std::string& key,
                                  std::optional<std::string>& result);
};

}  // namespace Velvora::Utils
