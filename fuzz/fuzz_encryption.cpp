// The text encryption and the save-text decoding: Decrypt, DecryptWithChecksum, the network form
// and FileUtilities.DecodeData on untrusted text, and every encrypting form round-tripped.
//
// Input: one byte k, then a key of k % 20 bytes (fewer when the input is short), then the text.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "FuzzBudget.h"
#include "utils/Encryption.h"
#include "utils/FileUtilities.h"

using Velvora::Utils::Encryption;
using Velvora::Utils::FileUtilities;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzBudget budget(size);
  if (size == 0) return 0;
  const std::size_t keyLength = std::min<std::size_t>(data[0] % 20, size - 1);
  const std::string key(reinterpret_cast<const char*>(data + 1), keyLength);
  const std::string text(reinterpret_cast<const char*>(data + 1 + keyLength), size - 1 - keyLength);

  // Untrusted text. The handler hears true at most once, and a failure always ends with false.
  std::vector<bool> heard;
  const std::string plain = Encryption::Decrypt(text, key, [&](bool ok) { heard.push_back(ok); });
  if (heard.empty() || heard.size() > 2 || (heard.size() == 2 && (heard[0] != true || heard[1] != false))) std::abort();
  if (!heard.back() && !plain.empty()) std::abort();

  std::optional<std::string> checked = std::string("unset");
  const bool valid = Encryption::DecryptWithChecksum(text, key, checked);
  if (valid != checked.has_value()) std::abort();
  if (valid && Encryption::GetMD5Hash(*checked) + "," + *checked != plain) std::abort();

  Encryption::DecryptNetworkMessage(text, key);
  const std::string decoded = FileUtilities::DecodeData(text);
  if (decoded != text && decoded != Encryption::Decrypt(text, FileUtilities::ENCYPT_GAME_KEY)) std::abort();

  // Whatever is encrypted comes back as it was.
  if (Encryption::Decrypt(Encryption::Encrypt(text, key), key) != text) std::abort();
  std::optional<std::string> back;
  if (!Encryption::DecryptWithChecksum(Encryption::EncryptWithChecksum(text, key), key, back) || back != text)
    std::abort();
  if (FileUtilities::DecodeData(FileUtilities::EncodeData(text)) != text) std::abort();
  return 0;
}
