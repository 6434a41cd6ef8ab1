// hopbeat-pack: makes and inspects song-content files.
//
//   hopbeat-pack IN.mid OUT.bin                 encipher a Standard MIDI File with this build's key
//   hopbeat-pack --decode IN.bin OUT.mid        decipher a content file back to its MIDI bytes
//   hopbeat-pack --notes DIFFICULTY FILE.bin    print the chart the game builds for a difficulty
//
// Packing refuses anything the game could not play: bytes the content reader rejects and charts
// whose notes cannot be generated. Problems are one line on stderr and a non-zero exit status:
// 1 for unreadable or invalid input, 2 for a wrong command line.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/BinaryContentFile.h"
#include "content/ContentNoteGenerator.h"
#include "content/CryptoHelper.h"
#include "content/NoteGeneration.h"
#include "content/NoteRanges.h"
#include "content/NoteTable.h"
#include "platform/io/Text.h"
#include "platform/io/Crypto.h"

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
    "                       files the game's reader rejects or whose notes cannot be generated\n"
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


Bytes ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ToolError{"cannot read " + path + ": " + std::strerror(errno)};
  Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw ToolError{"cannot read " + path};
  return bytes;
}

void WriteFile(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out) out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (out) out.close();
  if (!out) {
    std::remove(path.c_str());
    throw ToolError{"cannot write " + path};
  }
}

std::optional<Difficulty> ParseDifficulty(std::string_view text) {
  for (int i = 0; i < static_cast<int>(Velvora::Data::kDifficultyNames.size()); ++i) {
    const std::string_view name = Velvora::Data::kDifficultyNames[i];
    const bool sameName = text.size() == name.size() &&
                          std::equal(text.begin(), text.end(), name.begin(), [](char a, char b) {
                            return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
                          });
    if (sameName || text == std::to_string(i)) return static_cast<Difficulty>(i);
  }
  return std::nullopt;
}

// Plain content the game can play: it parses and its notes pair up. Pairing does not depend on
// the difficulty, so generating one chart checks them all.
void CheckPlayable(const std::string& path, const Bytes& plain) {
  if (plain.empty()) throw ToolError{path + " is empty"};
  try {
    Velvora::Synth::BinaryContent::BinaryContentFile file(plain);
  } catch (const std::exception& error) {
    throw ToolError{path + " is not valid song content: " + hb::DescribeError(error)};
  }
  try {
    Velvora::Data::ContentNoteGenerator().GenerateNotes(plain, Difficulty::Easy, {}, {}, {});
  } catch (const std::exception& error) {
    throw ToolError{path + ": its notes cannot be generated: " + hb::DescribeError(error)};
  }
}

void Pack(const std::string& in, const std::string& out) {
  const Bytes plain = ReadFile(in);
  CheckPlayable(in, plain);
  WriteFile(out, Velvora::Content::CryptoHelper::EnCryptContentFile(plain));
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
