// A song's personal best, kept across runs and restarts: the best score and the best landing
// share (landings ÷ columns) of any run that ended (a win, or a loss with no continue left), and
// its stars: one for finishing the song, two for a finish that landed at least kTwoStarShare of
// the columns, three for a finish that landed every column. Each part keeps the better of the
// stored value and the new run's, so a worse run changes nothing.
//
// The stars are the save record's Star field (the menu's rows show it); the score and the share
// live under preference keys of their own, by song name:
//   "hopbeat.best_score.<name>" (int) and "hopbeat.best_share.<name>" (float 0..1).
//
//   PersonalBest best = PersonalBest::Load(item.Name, item.Star);
//   PersonalBest after = best.After({.won = true, .score = 120, .landings = 40, .columns = 40});
//   after.Store(item.Name);   // item.Star = after.stars is the caller's, with the save text
#pragma once

#include <string>

struct PersonalBest {
  static constexpr float kTwoStarShare = 0.95f;
  static constexpr float kThreeStarShare = 1.0f;

  // One run that ended.
  struct Run {
    bool won = false;
    int score = 0;
    int landings = 0;
    int columns = 0;  // the run's columns, the finish not counted
  };

  int score = 0;
  float share = 0;
  int stars = 0;        // 0..3
  bool played = false;  // a run of the song has ended before (there is a record)

  static float ShareOf(const Run& run);  // 0 for a song without columns
  static int StarsFor(const Run& run);
  // This record once `run` has ended.
  PersonalBest After(const Run& run) const;
  // Whether `run` beats this record's score (any positive score beats no record).
  bool BeatenBy(const Run& run) const { return run.score > score; }

  // The stored record of song `name`; `star` is its save record's Star field.
  static PersonalBest Load(const std::string& name, int star);
  // Stores the score and the share (the stars are the save record's to keep).
  void Store(const std::string& name) const;

  static std::string ScoreKey(const std::string& name) { return "hopbeat.best_score." + name; }
  static std::string ShareKey(const std::string& name) { return "hopbeat.best_share." + name; }
};
