// Reading a local file as what it claims to be: a regular file of a bounded size.
//
//   LocalFile::Read(path, maxBytes)    its bytes, or why it was refused ("not a regular file")
//   LocalFile::Check(path, maxBytes)   the same checks without reading: "" when Read would try
//   LocalFile::CheckWritable(path)     "" when writing the path makes or replaces a regular file
//   LocalFile::ReadText(path, maxBytes, &text)  Read as text: true with the text, false when the file
//                                      is missing or refused (`text` then holds why, or "" if missing)
//
// Anything else is refused at once, before a byte is read: a FIFO (opening one blocks until a
// writer comes), a device such as /dev/zero (reading never ends), a directory, or a file larger
// than the caller's bound (reading it would fill memory). Links are followed, and the checks
// apply to what they lead to. The file is opened without blocking and then examined, so one
// swapped in between a check and the read is still caught.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace hb {

class LocalFile {
 public:
  struct Result {
    std::vector<std::uint8_t> bytes;
    std::string error;  // why the file was refused, without its name; empty for the whole file
    bool Ok() const { return error.empty(); }
  };

  static Result Read(const std::filesystem::path& path, std::uint64_t maxBytes);
  static std::string Check(const std::filesystem::path& path, std::uint64_t maxBytes);
  // A file the game writes is refused when something else stands in its place: opening a FIFO for
  // writing blocks until a reader comes, and a device takes whatever is written. A path that does
  // not exist, or whose folder does not, is left to the writer.
  static std::string CheckWritable(const std::filesystem::path& path);
  static bool ReadText(const std::filesystem::path& path, std::uint64_t maxBytes, std::string& text);
};

}  // namespace hb
