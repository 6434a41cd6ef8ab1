// The cryptography facility: a thin layer over OpenSSL 3's EVP API.
//
//   Crypto::Sha256(bytes) -> 32-byte digest          Crypto::Md5(bytes) -> 16-byte digest
//   Crypto::Pbkdf2HmacSha1(password, salt, iterations, length) -> derived bytes (any length)
//   Crypto::AesCbcDecrypt / AesCbcEncrypt(bytes, key, iv)     AES-CBC with PKCS#7 padding;
//                                                   a 16-, 24- or 32-byte key picks AES-128/192/256
//   Crypto::Base64Encode(bytes) -> text              Crypto::Base64Decode(text) -> bytes
//   Crypto::AsBytes(text) -> the bytes of a UTF-8 text, without copying
//
// Every failure raises CryptoError with a message a person can act on. The functions keep no
// state and may be called from any thread.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace hb {

class CryptoError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Crypto {
 public:
  using Bytes = std::vector<std::uint8_t>;
  using ByteView = std::span<const std::uint8_t>;

  static constexpr std::size_t kAesBlockSize = 16;

  static std::array<std::uint8_t, 32> Sha256(ByteView data);
  static std::array<std::uint8_t, 16> Md5(ByteView data);
  static Bytes Pbkdf2HmacSha1(ByteView password, ByteView salt, int iterations, std::size_t length);

  // Deciphering fails on empty input or input that is not whole blocks ("The input data is not a
  // complete block.") and on a last block without valid padding ("Padding is invalid and cannot
  // be removed."); no partial output is returned.
  static Bytes AesCbcDecrypt(ByteView data, ByteView key, ByteView iv);
  static Bytes AesCbcEncrypt(ByteView data, ByteView key, ByteView iv);

  // Standard alphabet with '=' padding. Decoding skips ASCII white space and rejects any other
  // text that is not Base64.
  static std::string Base64Encode(ByteView data);
  static Bytes Base64Decode(std::string_view text);

  static ByteView AsBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
  }
};

}  // namespace hb
