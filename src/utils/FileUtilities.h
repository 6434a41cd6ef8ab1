// Files under the player's data folder, and the encoding of saved texts.
//
//   GetWritableFolder() / GetWritablePath(relative)    the data folder, and a path inside it
//   LoadFile / SaveFile / DeleteFile / IsFileExist / GetFiles   whole-file helpers; a relative
//                                                      path (isAbsolutePath false) is taken inside
//                                                      the data folder
//   EncodeData / DecodeData                            the saved-text encoding (AES with the
//                                                      build's save-text password)
//
// Everything that builds a path from the data folder runs on the main thread; SaveFileOtherThread
// and the encoding touch no engine service and may run on a worker thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "BuildSettings.h"

namespace Velvora::Utils {

class FileUtilities {
 public:
  using Bytes = std::vector<std::uint8_t>;

  // Whether EncodeData and DecodeData encrypt.
  static inline bool IS_ENCYPT_GAME = true;
  static inline const std::string ENCYPT_GAME_KEY = hb::BuildSettings::kSaveTextPassword;

  static std::string EncodeData(const std::string& rawText);
  // A text that does not decrypt comes back unchanged, so texts saved before encryption still load.
  static std::string DecodeData(const std::string& encodeText);

  static std::string GetWritablePath(const std::string& relativeFilePath);
  static std::string GetWritableFolder();
  static void CreateDirectory(const std::string& folder);

  // An empty path gives nothing (or false).
  static std::optional<Bytes> LoadFile(const std::string& filePath, bool isAbsolutePath);
  // The files (not folders) directly in the directory, sorted by path.
  static std::optional<std::vector<std::string>> GetFiles(const std::string& directoryPath, bool isAbsolutePath);
  // Creates the file's folder when it is missing, then answers whether the file exists.
  static bool IsFileExist(const std::string& filePath, bool isAbsolutePath);
  // Creates the folder when missing, replaces the file; the full path written, or nothing when the
  // write failed. `isSaveResource` has no effect.
  static std::optional<std::string> SaveFile(const Bytes& bytes, const std::string& filePath, bool isAbsolutePath,
                                             bool isSaveResource = false);
  // SaveFile with the path used as given.
  static std::optional<std::string> SaveFileOtherThread(const Bytes& bytes, const std::string& filePath);
  static bool DeleteFile(const std::string& filePath, bool isAbsolutePath);

 private:
  static std::string Resolve(const std::string& filePath, bool isAbsolutePath);
};

}  // namespace Velvora::Utils
