/*
 * Deciphers the content, then has ContentNoteGenerator build the chart and passes its result to
 * the caller's callbacks, all before returning.
 */
#include "content/NoteGeneration.h"

#include <utility>

#include "content/ContentNoteGenerator.h"
#include "content/CryptoHelper.h"

namespace Velvora::Data {

void NoteGeneration::LoadFileContent(std::span<const std::uint8_t> data, Difficulty difficulty,
                                     const std::function<void(std::vector<NoteData>)>& callbackNoteData,
                                     const std::function<void(const std::string&)>& errorLog) {
  static const ContentNoteGenerator::ProgressAction kIgnoreProgress = [](float, const std::vector<NoteData>&) {};

  // Must outlive GenerateNotes, which only views these bytes.
  const std::vector<std::uint8_t> plain = Content::CryptoHelper::DeCryptContentFile(data);
  const ContentNoteGenerator generator;
  generator.GenerateNotes(
      plain, difficulty, kIgnoreProgress,
      [&](std::vector<NoteData> notes) {
        // The generator sees a wrapper that is never empty, so the caller's own callback is tested
        // here; calling an empty std::function would throw.
        if (callbackNoteData) callbackNoteData(std::move(notes));
      },
      [&](const std::string& message) {
        if (errorLog) errorLog(message);
      });
}

}  // namespace Velvora::Data
