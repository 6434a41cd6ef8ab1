#include "platform/audio/MusicLoudness.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/io/JsonMapper.h"
#include "platform/io/LocalFile.h"
#include "platform/io/Log.h"

namespace hb {

MusicLoudness MusicLoudness::For(double loudness, double truePeak) {
  MusicLoudness figures{loudness, truePeak, kTargetLufs - loudness};
  figures.gainDb = std::min(figures.gainDb, kPeakCeilingDbtp - truePeak);
  return figures;
}

std::filesystem::path MusicLoudness::FileBeside(const std::filesystem::path& music) {
  std::filesystem::path figures = music;
  figures.replace_extension(".loudness.json");
  return figures;
}

std::optional<MusicLoudness> MusicLoudness::Read(const std::filesystem::path& path) {
  // A few numbers: anything larger, or not a regular file (a FIFO would block the loading), or JSON
  // too deep for the mapper, is no figures at all, and the music plays at its own level.
  std::string text;
  if (!LocalFile::ReadText(path, kMaxFileBytes, text)) {
    if (!text.empty()) Log::Warning("The loudness figures " + path.string() + " are refused (" + text + ")");
    return std::nullopt;
  }
  std::string why;
  const std::optional<nlohmann::ordered_json> parsed = JsonMapper::Parse(text, &why);
  if (!parsed) Log::Warning("The loudness figures " + path.string() + " are refused (" + why + ")");
  const nlohmann::ordered_json doc = parsed.value_or(nlohmann::ordered_json());
  const auto number = [&](const char* key) -> std::optional<double> {
    if (!doc.is_object() || !doc.contains(key) || !doc[key].is_number()) return std::nullopt;
    const double value = doc[key].get<double>();
    return std::isfinite(value) ? std::optional(value) : std::nullopt;
  };
  const auto loudness = number("loudness_lufs"), peak = number("true_peak_dbtp"), gain = number("gain_db");
  if (!loudness || !peak || !gain) return std::nullopt;
  return MusicLoudness{*loudness, *peak, *gain};
}

std::string MusicLoudness::ToJson() const {
  // Two decimals are far finer than anyone hears, and keep the file readable.
  const auto round = [](double value) { return std::round(value * 100) / 100; };
  nlohmann::ordered_json doc = {
      {"loudness_lufs", round(loudnessLufs)}, {"true_peak_dbtp", round(truePeakDbtp)}, {"gain_db", round(gainDb)}};
  return doc.dump() + "\n";
}

float MusicLoudness::Gain() const { return static_cast<float>(std::pow(10.0, gainDb / 20.0)); }

}  // namespace hb
