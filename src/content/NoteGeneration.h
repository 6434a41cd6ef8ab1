// The game's entry to its charts: enciphered song-content bytes in, the notes of a difficulty out.
//
//   LoadFileContent(data, difficulty, callbackNoteData, errorLog)
//
// Deciphers with the build's key, then runs ContentNoteGenerator. callbackNoteData gets the notes,
// errorLog the text for empty content; either may be empty. Cipher and reader errors and unmatched
// note-offs are thrown to the caller, and then no callback runs.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "content/Difficulty.h"
#include "content/NoteData.h"

namespace Velvora::Data {

class NoteGeneration {
 public:
  static void LoadFileContent(std::span<const std::uint8_t> data, Difficulty difficulty,
                              const std::function<void(std::vector<NoteData>)>& callbackNoteData,
                              const std::function<void(const std::string&)>& errorLog);
};

}  // namespace Velvora::Data
