// A song-content file end to end: decipher, read, generate the notes of a difficulty.
//
// Input: one mode byte, then the bytes. Odd mode: the bytes are the stored file as it is (the
// cipher's own checks are fuzzed). Even mode: the bytes are plain content, enciphered here with
// the build's key first, so mutations reach the reader and the note generator through the cipher.
// Bits 1-3 of the mode byte pick the difficulty. A chart the level set-up's check accepts must give
// a track: at least one kept time, every one within the longest song.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <span>
#include <vector>

#include "FuzzBudget.h"
#include "content/CryptoHelper.h"
#include "content/NoteGeneration.h"
#include "content/PlayableChart.h"

using Velvora::Content::CryptoHelper;
using Velvora::Data::Difficulty;
using Velvora::Data::NoteData;
using Velvora::Data::NoteGeneration;
using Velvora::Data::PlayableChart;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzBudget budget(size);
  if (size == 0) return 0;
  const std::uint8_t mode = data[0];
  std::span<const std::uint8_t> bytes(data + 1, size - 1);
  std::vector<std::uint8_t> stored =
      (mode & 1) ? std::vector<std::uint8_t>(bytes.begin(), bytes.end()) : CryptoHelper::EnCryptContentFile(bytes);
  const auto difficulty = static_cast<Difficulty>((mode >> 1) % 5);

  int callbacks = 0;
  try {
    NoteGeneration::LoadFileContent(
        stored, difficulty,
        [&](std::vector<NoteData> notes) {
          ++callbacks;
          // The list comes in generation order: noteOrder counts up from 0.
          for (std::size_t i = 0; i < notes.size(); ++i)
            if (notes[i].noteOrder != static_cast<int>(i)) std::abort();
          if (!PlayableChart::Problem(notes, difficulty).empty()) return;
          std::vector<float> times;
          times.reserve(notes.size());
          for (const NoteData& note : notes) times.push_back(note.timeAppear);
          const PlayableChart::Kept kept = PlayableChart::KeepTimes(times);
          if (kept.listTime.empty()) std::abort();
          for (float t : kept.listTime)
            if (!(t >= 0 && t <= PlayableChart::kMaxNoteSeconds)) std::abort();
        },
        [&](const std::string&) { ++callbacks; });
  } catch (const std::exception&) {
    return 0;  // errors reach the caller; then no callback may have run
  }
  // Without an error exactly one of the two callbacks has run.
  if (callbacks != 1) std::abort();
  return 0;
}
