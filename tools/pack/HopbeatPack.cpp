// hopbeat-pack: makes and inspects song-content files.
//
//   hopbeat-pack IN.mid OUT.bin                 encipher a Standard MIDI File with this build's key
//   hopbeat-pack --decode IN.bin OUT.mid        decipher a content file back to its MIDI bytes
//   hopbeat-pack --notes DIFFICULTY FILE.bin    print the chart the game builds for a difficulty
//
// Packing refuses anything the game could not play: bytes the content reader rejects, charts whose
// notes cannot be generated, and Easy charts (the one the main game plays) that the game's level
// set-up refuses (PlayableChart: no note, an absurd note time, nothing playable), and files larger
// than the game reads. Outputs are written to a temporary file beside them and renamed into place,
// so a failed write never leaves a partial file or removes an older one (a pipe or a device is
// written into instead). Problems are one line on stderr and a non-zero exit status: 1 for
// unreadable or invalid input, 2 for a wrong command line.
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "content/BinaryContentFile.h"
#include "content/ContentNoteGenerator.h"
#include "content/CryptoHelper.h"
#include "content/NoteGeneration.h"
#include "content/NoteRanges.h"
#include "content/NoteTable.h"
#include "content/PlayableChart.h"
#include "platform/io/Crypto.h"
#include "platform/io/LocalFile.h"
#include "platform/io/Text.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Velvora::Data::Difficulty;

constexpr const char* kUsage =
    "Usage: hopbeat-pack IN.mid OUT.bin\n"
    "       hopbeat-pack --decode IN.bin OUT.mid\n"
    "       hopbeat-pack --notes DIFFICULTY FILE.bin\n"
    "\n"
    "Makes and inspects Hopbeat song-content files (enciphered MIDI charts).\n"
    "\n"
    "  IN.mid OUT.bin       encipher a Standard MIDI File with this build's content key; refuses\n"
    "                       files the game's reader rejects, whose notes cannot be generated or\n"
    "                       whose Easy chart the game cannot play, and files over 1 MiB\n"
    "  --decode IN OUT      decipher a content file back to the MIDI bytes it holds\n"
    "  --notes DIFF FILE    print the chart of a content file: one line per note with its order,\n"
    "                       lane and time of appearance; DIFF is SuperEasy, Easy, Normal, Advanced,\n"
    "                       SuperHard or 0-4\n"
    "  -h, --help           show this text\n"
    "\n"
    "Exit status: 0 on success, 1 for unreadable or invalid input, 2 for a wrong command line.\n";

// A failure the user must fix; main prints it as one line.
struct ToolError {
  std::string message;
};

// Every file this tool reads is a song file: a regular file no larger than the game reads.
Bytes ReadFile(const std::string& path) {
  hb::LocalFile::Result read = hb::LocalFile::Read(path, Velvora::Data::PlayableChart::kMaxFileBytes);
  if (!read.Ok()) throw ToolError{"cannot read " + path + ": " + read.error};
  return std::move(read.bytes);
}

// Writes all of `bytes` to `fd`; 0, or the errno of the failure.
int WriteAll(int fd, const Bytes& bytes) {
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return wrote < 0 ? errno : EIO;
    done += static_cast<std::size_t>(wrote);
  }
  return 0;
}

// Writes into what the path names when that is not a file to replace: a pipe, a terminal, a
// device, or anything under /dev and /proc (/dev/stdout). Renaming over such a path would put a
// plain file in the place of the pipe or the device, and the reader would get nothing.
bool WritesInPlace(const std::string& path) {
  if (path.starts_with("/dev/") || path.starts_with("/proc/")) return true;
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode);
}

// A file is replaced whole: a temporary file in the output's folder, synced and renamed over the
// output, so a failed write leaves the old output as it was. A link is followed, so the file it
// names is replaced and the link stays.
void WriteFile(const std::string& path, const Bytes& bytes) {
  if (WritesInPlace(path)) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    int error = fd < 0 ? errno : WriteAll(fd, bytes);
    if (fd >= 0 && ::close(fd) != 0 && error == 0) error = errno;
    if (error != 0) throw ToolError{"cannot write " + path + ": " + std::strerror(error)};
    return;
  }
  std::string target = path;
  if (char* resolved = ::realpath(path.c_str(), nullptr)) {  // an existing file, through any links
    target = resolved;
    std::free(resolved);
  }
  std::string temporary = target + ".XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) throw ToolError{"cannot write " + path + ": " + std::strerror(errno)};
  // mkstemp makes the file private; the output gets the permissions a new file would have.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  int error = ::fchmod(fd, 0666 & ~mask) == 0 ? 0 : errno;
  if (error == 0) error = WriteAll(fd, bytes);
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(temporary.c_str(), target.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temporary.c_str());
    throw ToolError{"cannot write " + path + ": " + std::strerror(error)};
  }
}

std::optional<Difficulty> ParseDifficulty(std::string_view text) {
  for (int i = 0; i < static_cast<int>(Velvora::Data::kDifficultyNames.size()); ++i) {
    const std::string_view name = Velvora::Data::kDifficultyNames[i];
    const bool sameName =
        text.size() == name.size() && std::equal(text.begin(), text.end(), name.begin(),
                                                 [](char a, char b) { return hb::AsciiLower(a) == hb::AsciiLower(b); });
    if (sameName || text == std::to_string(i)) return static_cast<Difficulty>(i);
  }
  return std::nullopt;
}

// Plain content the game can play: it parses, its notes pair up (pairing does not depend on the
// difficulty, so generating one chart checks them all), and the level set-up accepts its Easy chart.
void CheckPlayable(const std::string& path, const Bytes& plain) {
  if (plain.empty()) throw ToolError{path + " is empty"};
  try {
    Velvora::Synth::BinaryContent::BinaryContentFile file(plain);
  } catch (const std::exception& error) {
    throw ToolError{path + " is not valid song content: " + hb::DescribeError(error)};
  }
  std::optional<std::vector<Velvora::Data::NoteData>> easy;
  std::string emptyMessage;
  try {
    Velvora::Data::ContentNoteGenerator().GenerateNotes(
        plain, Difficulty::Easy, {}, [&](std::vector<Velvora::Data::NoteData> notes) { easy = std::move(notes); },
        [&](const std::string& message) { emptyMessage = message; });
  } catch (const std::exception& error) {
    throw ToolError{path + ": its notes cannot be generated: " + hb::DescribeError(error)};
  }
  if (!easy) throw ToolError{path + ": " + emptyMessage};
  if (std::string problem = Velvora::Data::PlayableChart::Problem(*easy, Difficulty::Easy); !problem.empty())
    throw ToolError{path + " cannot be played: " + problem};
}

void Pack(const std::string& in, const std::string& out) {
  const Bytes plain = ReadFile(in);
  CheckPlayable(in, plain);
  const Bytes packed = Velvora::Content::CryptoHelper::EnCryptContentFile(plain);
  // Enciphering adds up to a block of padding.
  if (packed.size() > Velvora::Data::PlayableChart::kMaxFileBytes)
    throw ToolError{in + " packs into " + std::to_string(packed.size()) + " bytes, more than the " +
                    std::to_string(Velvora::Data::PlayableChart::kMaxFileBytes) + " bytes the game reads"};
  WriteFile(out, packed);
}

Bytes Decipher(const std::string& path) {
  const Bytes enciphered = ReadFile(path);
  try {
    return Velvora::Content::CryptoHelper::DeCryptContentFile(enciphered);
  } catch (const std::exception& error) {
    throw ToolError{path + " cannot be deciphered with this build's content key: " + error.what()};
  }
}

void Decode(const std::string& in, const std::string& out) { WriteFile(out, Decipher(in)); }

// Goes the game's own way, NoteGeneration::LoadFileContent, so the chart is the one it would build.
void PrintNotes(Difficulty difficulty, const std::string& path) {
  const Bytes enciphered = ReadFile(path);
  std::optional<std::vector<Velvora::Data::NoteData>> chart;
  std::string emptyMessage;
  try {
    Velvora::Data::NoteGeneration::LoadFileContent(
        enciphered, difficulty, [&](std::vector<Velvora::Data::NoteData> notes) { chart = std::move(notes); },
        [&](const std::string& message) { emptyMessage = message; });
  } catch (const hb::CryptoError& error) {
    throw ToolError{path + " cannot be deciphered with this build's content key: " + error.what()};
  } catch (const std::exception& error) {
    throw ToolError{path + ": " + hb::DescribeError(error)};
  }
  if (!chart) throw ToolError{path + ": " + emptyMessage};
  std::cout << Velvora::Data::NoteTable::Format(*chart) << '\n';
  if (!std::cout) throw ToolError{"cannot write the chart to standard output"};
}

int Usage(const std::string& problem) {
  std::cerr << "hopbeat-pack: " << problem << " (try --help)\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  try {
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
      std::cout << kUsage;
      return 0;
    }
    if (!args.empty() && args[0] == "--decode") {
      if (args.size() != 3) return Usage("--decode needs IN.bin and OUT.mid");
      Decode(args[1], args[2]);
      return 0;
    }
    if (!args.empty() && args[0] == "--notes") {
      if (args.size() != 3) return Usage("--notes needs DIFFICULTY and FILE.bin");
      const std::optional<Difficulty> difficulty = ParseDifficulty(args[1]);
      if (!difficulty) return Usage("unknown difficulty '" + args[1] + "'");
      PrintNotes(*difficulty, args[2]);
      return 0;
    }
    if (args.size() != 2 || args[0].starts_with("-") || args[1].starts_with("-"))
      return Usage(args.empty() ? "nothing to do" : "unexpected arguments");
    Pack(args[0], args[1]);
    return 0;
  } catch (const ToolError& error) {
    std::cerr << "hopbeat-pack: " << error.message << '\n';
  } catch (const std::exception& error) {
    std::cerr << "hopbeat-pack: " << hb::DescribeError(error) << '\n';
  }
  return 1;
}
