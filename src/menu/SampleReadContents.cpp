/*
 * Fetches the sample content in a coroutine and logs the chart generated from it. Load starts the
 * request, and its callback passes the bytes to LoadContent, which has them turned into notes and
 * prints the table. A failure at either stage ends in the error log. LoadFile stands apart from
 * this path: it reads a local file at once and returns the bytes.
 */
#include "menu/SampleReadContents.h"

#include <exception>
#include <filesystem>
#include <utility>

#include "content/NoteGeneration.h"
#include "content/NoteTable.h"
#include "content/PlayableChart.h"
#include "platform/io/LocalFile.h"
#include "platform/io/Log.h"
#include "platform/io/Text.h"
#include "platform/io/WebRequest.h"
#include "platform/scene/Application.h"
#include "utils/Development.h"

using Velvora::Utils::Development;

void SampleReadContents::Load() {
  std::string path = hb::Application::StreamingAssetsPath() + "/" + "Content_Sample.bin";
  Development::Log("Load Content In:" + path, hb::LogType::Log);
  StartCoroutine(LoadFileForAndroid(path, [this](const std::vector<std::uint8_t>& bytes) {
    hb::Log::Warning("Size Of File:" + std::to_string(bytes.size()));
    LoadContent(bytes);
  }));
}

// Both parameters are taken by value because the coroutine outlives the call in Load; references
// to its locals would dangle once the request suspends.
hb::Routine SampleReadContents::LoadFileForAndroid(std::string path,
                                                   std::function<void(const std::vector<std::uint8_t>&)> complete) {
  auto request = hb::WebRequest::Get(path);
  co_await request->SendWebRequest();
  // A read that failed has no bytes worth handing on; say why instead of deciphering nothing.
  if (request->GetResult() != hb::WebRequest::Result::Success) {
    hb::Log::Error("Error:" + request->Error());
    co_return;
  }
  complete(request->Data());
}

void SampleReadContents::LoadContent(const std::vector<std::uint8_t>& bytes) {
  try {
    Velvora::Data::NoteGeneration::LoadFileContent(
        bytes, Velvora::Data::Difficulty::Advanced,
        [](const std::vector<Velvora::Data::NoteData>& notes) {
          hb::Log::Warning("Here is the result of Content Tool");
          hb::Log::Warning(
              "Each Note of content 2 important key are: <timeAppear>: Time It Appeare and  <stingIndex>: line index "
              "(max=5 line)");
          hb::Log::Warning(Velvora::Data::NoteTable::Format(notes));
        },
        [](const std::string& message) { hb::Log::Error("Error:" + message); });
  } catch (const std::exception& error) {
    // Content that cannot be deciphered or read ends here, with the reason in the error log.
    hb::Log::Error("Error:" + hb::DescribeError(error));
  }
}

std::optional<std::vector<std::uint8_t>> SampleReadContents::LoadFile(const std::string& path) {
  if (path.empty()) return std::nullopt;
  // The read is capped at the playable chart's size limit; a failure comes back as an empty
  // optional, without its reason.
  hb::LocalFile::Result read = hb::LocalFile::Read(path, Velvora::Data::PlayableChart::kMaxFileBytes);
  if (!read.Ok()) return std::nullopt;
  return std::move(read.bytes);
}
