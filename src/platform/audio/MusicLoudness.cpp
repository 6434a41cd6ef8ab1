#include "platform/audio/MusicLoudness.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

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
  std::ifstream in(path);
  if (!in) return std::nullopt;
  const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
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
