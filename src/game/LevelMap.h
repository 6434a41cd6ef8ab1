// The arithmetic of a level's track, apart from the scene objects it becomes: which note times are
// kept, and where the filler columns, note columns and the finish stand.
//
//   LevelMap::KeepTimes(dataNode)        note times from "t#t#...#" text, at least 0.1 s apart and
//                                        within the longest song (PlayableChart::KeepTimes)
//   LevelMap::Normal(times, ...)         columns by song time (the NORMAL layout)
//   LevelMap::Speed(times, ...)          columns evenly spaced by index (the SPEED layout)
//
// All arithmetic is single precision, as the game does it at run time.
#pragma once

#include <string_view>
#include <vector>

struct LevelMap {
  enum class Kind { Filler, Note, Finish };
  struct Entry {
    Kind kind;
    float z = 0;        // distance along the map
    float timePos = 0;  // song time of the column (NORMAL only)
    int number = 0;     // the column number shown on it: index + 1 (NORMAL only; 0 otherwise)
    // False beyond the visible window. The finish too: take-offs reveal it like a column. A track
    // shorter than the window has its finish active from the start, or nothing would ever reveal it.
    bool active = true;
  };
  struct Times {
    std::vector<float> listTime;
    float minTime = 9999;  // smallest gap between kept times
  };

  static Times KeepTimes(std::string_view dataNode);
  static std::vector<Entry> Normal(const std::vector<float>& listTime, float timeScale, float distanceCol,
                                   float speedGame, int showCountColumn);
  static std::vector<Entry> Speed(const std::vector<float>& listTime, float minTime, float timeScale, float distanceCol,
                                  int showCountColumn);
};
