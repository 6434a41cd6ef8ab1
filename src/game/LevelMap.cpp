/*
 * Turns "#"-separated note times into an ordered list of track entries closed by one finish.
 * KeepTimes parses and filters the times; Normal and Speed then walk them once, with c holding the
 * time of the last column placed, and fill the gap before a note with fillers.
 */
#include "game/LevelMap.h"

#include <utility>

#include "content/PlayableChart.h"
#include "platform/io/Text.h"

LevelMap::Times LevelMap::KeepTimes(std::string_view dataNode) {
  std::vector<float> times;
  while (!dataNode.empty()) {
    std::size_t hash = dataNode.find('#');
    std::string_view piece = dataNode.substr(0, hash);
    dataNode = hash == std::string_view::npos ? std::string_view() : dataNode.substr(hash + 1);
    // The empty piece after the last '#', or anything else that is not a number, is skipped.
    if (std::optional<float> t = hb::ParseFloat(piece)) times.push_back(*t);
  }
  Velvora::Data::PlayableChart::Kept kept = Velvora::Data::PlayableChart::KeepTimes(times);
  return {std::move(kept.listTime), kept.minTime};
}

std::vector<LevelMap::Entry> LevelMap::Normal(const std::vector<float>& listTime, float ts, float distanceCol,
                                              float speedGame, int showCountColumn) {
  std::vector<Entry> entries;
  auto add = [&](Kind kind, float time) {
    int number = static_cast<int>(entries.size()) + 1;
    entries.push_back({kind, (time * distanceCol) * speedGame, time, number, number <= showCountColumn});
  };
  float c = 0;
  for (float t : listTime) {
    // Fillers stop at least ts before the note. With c = 0, ts = 0.5 and t = 2 they stand at 0.5,
    // 1 and 1.5, and the note follows at 2.
    if (c + ts <= t - ts) {
      float b = c + ts;
      do {
        add(Kind::Filler, b);
        c = b;
        b = c + ts;
      } while (!(b > t - ts));
    }
    if (c + ts > t) continue;  // too close to the last column for one of its own
    add(Kind::Note, t);
    c = t;
  }
  add(Kind::Finish, c + 0.5f);
  // add has already derived z and active from these two values, so clearing them changes neither.
  entries.back().timePos = 0;
  entries.back().number = 0;
  return entries;
}

std::vector<LevelMap::Entry> LevelMap::Speed(const std::vector<float>& listTime, float minTime, float timeScale,
                                             float distanceCol, int showCountColumn) {
  std::vector<Entry> entries;
  auto add = [&](Kind kind) {
    int i = static_cast<int>(entries.size());
    entries.push_back({kind, distanceCol * static_cast<float>(i + 1), 0, 0, i + 1 <= showCountColumn});
  };
  float c = 0;
  for (float t : listTime) {
    // timeScale must be above 0, or c never advances and the loop never ends. Unlike Normal, every
    // listed time gets its note column here, however close to the last.
    while (c + minTime <= t - timeScale) {
      add(Kind::Filler);
      c = c + timeScale;
    }
    add(Kind::Note);
    c = t;
  }
  add(Kind::Finish);
  return entries;
}
