/*
 * Wraps OpenSSL's digests, key derivation, AES-CBC and Base64 in calls that take byte views and
 * return their results by value. Each failure goes through Fail, which throws, so a caller gets a
 * complete result or an exception. Both AES directions share RunCipher, which checks its input
 * before it touches a context. Apart from the ciphers, fetched once and then kept, no state lives
 * between calls.
 */
#include "platform/io/Crypto.h"

#include <memory>

#include <openssl/err.h>
#include <openssl/evp.h>

namespace hb {
namespace {

// Lets a unique_ptr release the context when Fail throws halfway through an operation.
struct CipherContextFree {
  void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
struct CipherFree {
  void operator()(EVP_CIPHER* cipher) const { EVP_CIPHER_free(cipher); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;
using FetchedCipher = std::unique_ptr<EVP_CIPHER, CipherFree>;

// Raises a CryptoError and leaves OpenSSL's per-thread error queue empty for the next caller.
[[noreturn]] void Fail(const std::string& message) {
  // Cleared before the throw, since nothing after it would run.
  ERR_clear_error();
  throw CryptoError(message);
}

// Fetching a cipher is a look-up in OpenSSL's provider tables; do it once per key size.
const EVP_CIPHER* AesCbc(std::size_t keySize) {
  // The first call fetches all three, whatever the key size, and they stay owned here: callers
  // must not free the returned pointer. A failed fetch stays null and is reported by the check
  // below on each call that asks for that size.
  static const FetchedCipher aes128(EVP_CIPHER_fetch(nullptr, "AES-128-CBC", nullptr));
  static const FetchedCipher aes192(EVP_CIPHER_fetch(nullptr, "AES-192-CBC", nullptr));
  static const FetchedCipher aes256(EVP_CIPHER_fetch(nullptr, "AES-256-CBC", nullptr));
  const EVP_CIPHER* cipher = nullptr;
  switch (keySize) {
    case 16:
      cipher = aes128.get();
      break;
    case 24:
      cipher = aes192.get();
      break;
    case 32:
      cipher = aes256.get();
      break;
    default:
      Fail("AES key must be 16, 24 or 32 bytes, not " + std::to_string(keySize) + ".");
  }
  if (cipher == nullptr) Fail("OpenSSL offers no AES-CBC cipher.");
  return cipher;
}

Crypto::Bytes RunCipher(Crypto::ByteView data, Crypto::ByteView key, Crypto::ByteView iv, bool encrypt) {
  const EVP_CIPHER* cipher = AesCbc(key.size());
  if (iv.size() != Crypto::kAesBlockSize) Fail("AES initialisation vector must be 16 bytes.");
  // Padding makes enciphered data at least one block long and a whole number of blocks, so an
  // empty input is refused only when deciphering.
  if (!encrypt && (data.empty() || data.size() % Crypto::kAesBlockSize != 0))
    Fail("The input data is not a complete block.");
  // OpenSSL counts lengths in int. Leaving two blocks spare keeps the size of the output buffer
  // within that range as well.
  if (data.size() > static_cast<std::size_t>(INT32_MAX) - 2 * Crypto::kAesBlockSize)
    Fail("The input data is too large to cipher in one piece.");

  CipherContext context(EVP_CIPHER_CTX_new());
  if (!context) Fail("Out of memory for a cipher context.");
  if (EVP_CipherInit_ex2(context.get(), cipher, key.data(), iv.data(), encrypt ? 1 : 0, nullptr) != 1)
    Fail("Could not set up the AES cipher.");

  // Update may write up to one block more than it reads; final writes at most one block.
  Crypto::Bytes out(data.size() + 2 * Crypto::kAesBlockSize);
  int written = 0;
  if (EVP_CipherUpdate(context.get(), out.data(), &written, data.data(), static_cast<int>(data.size())) != 1)
    Fail(encrypt ? "Could not encipher the data." : "Could not decipher the data.");
  int finished = 0;
  // Writes behind what the update produced. When deciphering, this step checks and strips the
  // padding, so a wrong key or damaged data usually shows up here.
  if (EVP_CipherFinal_ex(context.get(), out.data() + written, &finished) != 1)
    Fail(encrypt ? "Could not encipher the data." : "Padding is invalid and cannot be removed.");
  out.resize(static_cast<std::size_t>(written) + static_cast<std::size_t>(finished));
  return out;
}

// The decoder below uses only the sign, to tell alphabet characters from the rest; '=' gives -1
// too.
int Base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

std::array<std::uint8_t, 32> Crypto::Sha256(ByteView data) {
  std::array<std::uint8_t, 32> digest{};
  if (EVP_Digest(data.data(), data.size(), digest.data(), nullptr, EVP_sha256(), nullptr) != 1) Fail("SHA-256 failed.");
  return digest;
}

std::array<std::uint8_t, 16> Crypto::Md5(ByteView data) {
  std::array<std::uint8_t, 16> digest{};
  if (EVP_Digest(data.data(), data.size(), digest.data(), nullptr, EVP_md5(), nullptr) != 1) Fail("MD5 failed.");
  return digest;
}

Crypto::Bytes Crypto::Pbkdf2HmacSha1(ByteView password, ByteView salt, int iterations, std::size_t length) {
  // OpenSSL takes the count and the length as int, so both are checked before the output is
  // allocated.
  if (iterations < 1) Fail("PBKDF2 needs at least one iteration.");
  if (length > static_cast<std::size_t>(INT32_MAX)) Fail("PBKDF2 output length is too large.");
  Bytes out(length);
  if (PKCS5_PBKDF2_HMAC(reinterpret_cast<const char*>(password.data()), static_cast<int>(password.size()), salt.data(),
                        static_cast<int>(salt.size()), iterations, EVP_sha1(), static_cast<int>(length),
                        out.data()) != 1)
    Fail("PBKDF2 key derivation failed.");
  return out;
}

Crypto::Bytes Crypto::AesCbcDecrypt(ByteView data, ByteView key, ByteView iv) {
  return RunCipher(data, key, iv, false);
}

Crypto::Bytes Crypto::AesCbcEncrypt(ByteView data, ByteView key, ByteView iv) { return RunCipher(data, key, iv, true); }

std::string Crypto::Base64Encode(ByteView data) {
  // Every started group of three bytes becomes four characters: 5 bytes need 4 * (7 / 3) = 8, plus
  // one for the NUL, which the resize drops again.
  std::string text(4 * ((data.size() + 2) / 3) + 1, '\0');  // EVP_EncodeBlock adds a NUL
  const int length =
      EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), data.data(), static_cast<int>(data.size()));
  text.resize(static_cast<std::size_t>(length));
  return text;
}

Crypto::Bytes Crypto::Base64Decode(std::string_view text) {
  std::string clean;
  clean.reserve(text.size());
  for (char c : text)
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') clean.push_back(c);

  const char* invalid = "The input is not a valid Base-64 string.";
  // Checked after whitespace is removed, so line breaks do not count towards the groups of four.
  if (clean.size() % 4 != 0) Fail(invalid);
  std::size_t padding = 0;
  while (padding < 2 && padding < clean.size() && clean[clean.size() - 1 - padding] == '=') ++padding;
  // Covers everything before the trailing padding, so an '=' further forward, or a third one at
  // the end, is refused.
  for (std::size_t i = 0; i + padding < clean.size(); ++i)
    if (Base64Value(clean[i]) < 0) Fail(invalid);

  Bytes out(clean.size() / 4 * 3);
  if (clean.empty()) return out;
  if (EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(clean.data()),
                      static_cast<int>(clean.size())) < 0)
    Fail(invalid);
  // EVP_DecodeBlock writes three bytes per group and counts padding as zero bytes. "TWE=" decodes
  // to 3, and taking off 1 for the '=' leaves the two bytes of "Ma".
  out.resize(out.size() - padding);
  return out;
}

}  // namespace hb
