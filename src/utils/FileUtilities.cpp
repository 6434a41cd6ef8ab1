/*
 * Reads, writes, lists and deletes whole files, and encodes saved text through Encryption. The
 * load, save, list, exist and delete methods reject an empty path, then let Resolve choose between
 * the path as given and one under the writable folder. Expected failures, such as a missing file,
 * come back as nothing or false.
 */
#include "utils/FileUtilities.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/scene/Application.h"
#include "utils/Encryption.h"

namespace Velvora::Utils {
namespace fs = std::filesystem;

std::string FileUtilities::EncodeData(const std::string& rawText) {
  return IS_ENCYPT_GAME ? Encryption::Encrypt(rawText, ENCYPT_GAME_KEY) : rawText;
}

std::string FileUtilities::DecodeData(const std::string& encodeText) {
  if (!IS_ENCYPT_GAME) return encodeText;
  // The empty text is also a valid decryption, so success is told by the handler's last word.
  bool decrypted = false;
  std::string plain = Encryption::Decrypt(encodeText, ENCYPT_GAME_KEY, [&](bool ok) { decrypted = ok; });
  // With "abcd", Base64 decodes to three bytes and reports true, the cipher then rejects a length
  // that is no multiple of 16 and reports false, and "abcd" itself is returned.
  return decrypted ? plain : encodeText;
}

std::string FileUtilities::GetWritableFolder() { return hb::Application::PersistentDataPath(); }

std::string FileUtilities::GetWritablePath(const std::string& relativeFilePath) {
  return GetWritableFolder() + "/" + relativeFilePath;
}

void FileUtilities::CreateDirectory(const std::string& folder) {
  std::error_code ec;
  fs::create_directories(GetWritablePath(folder), ec);
}

std::string FileUtilities::Resolve(const std::string& filePath, bool isAbsolutePath) {
  return isAbsolutePath ? filePath : GetWritablePath(filePath);
}

std::optional<FileUtilities::Bytes> FileUtilities::LoadFile(const std::string& filePath, bool isAbsolutePath) {
  // Tested before resolving, since an empty relative path would otherwise turn into the data
  // folder itself.
  if (filePath.empty()) return std::nullopt;
  std::string path = Resolve(filePath, isAbsolutePath);
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  // The extra parentheses keep this from being parsed as a function declaration. An empty file
  // gives an empty vector, distinct from nothing.
  Bytes bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (file.bad()) return std::nullopt;
  return bytes;
}

std::optional<std::vector<std::string>> FileUtilities::GetFiles(const std::string& directoryPath, bool isAbsolutePath) {
  if (directoryPath.empty()) return std::nullopt;
  std::string path = Resolve(directoryPath, isAbsolutePath);
  std::error_code ec;
  if (!fs::is_directory(path, ec)) return std::nullopt;
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(path, ec))
    if (entry.is_regular_file(ec)) files.push_back(entry.path().string());
  // Directory iteration has no specified order; sorting makes the result repeatable.
  std::sort(files.begin(), files.end());
  return files;
}

bool FileUtilities::IsFileExist(const std::string& filePath, bool isAbsolutePath) {
  if (filePath.empty()) return false;
  fs::path path = Resolve(filePath, isAbsolutePath);
  std::error_code ec;
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
  return fs::exists(path, ec);
}

std::optional<std::string> FileUtilities::SaveFile(const Bytes& bytes, const std::string& filePath, bool isAbsolutePath,
                                                   bool /*isSaveResource*/) {
  if (filePath.empty()) return std::nullopt;
  // The write runs on the calling thread and is finished when this returns.
  return SaveFileOtherThread(bytes, Resolve(filePath, isAbsolutePath));
}

std::optional<std::string> FileUtilities::SaveFileOtherThread(const Bytes& bytes, const std::string& filePath) {
  if (filePath.empty()) return std::nullopt;
  fs::path path = filePath;
  std::error_code ec;
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) return std::nullopt;
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes buffered bytes, so the check must come after it to catch a write that fails
  // only then, such as on a full disk.
  file.close();
  if (!file) return std::nullopt;
  return filePath;
}

bool FileUtilities::DeleteFile(const std::string& filePath, bool isAbsolutePath) {
  if (filePath.empty()) return false;
  std::string path = Resolve(filePath, isAbsolutePath);
  std::error_code ec;
  // The type test comes first because remove would also delete an empty folder; a folder or a
  // missing file gives false.
  return fs::is_regular_file(path, ec) && fs::remove(path, ec);
}

}  // namespace Velvora::Utils
