// One song's saved record: its id (position in the catalogue), names, unlock mode and the row
// decorations the menu shows. Stored inside SaveData as part of the save text.
#pragma once

#include <string>

#include "platform/io/JsonMapper.h"

struct SongItem {
  // Unlock mode; stored as its integer value.
  enum class Mode { Free = 0, Rate = 1, Ruby = 2, Video = 3 };

  int IdSong = 0;
  std::string Name;
  std::string NameText;
  Mode ModeSong = Mode::Free;
  int Rank = 0;
  int Star = 0;
  bool IsLiked = false;
  int Ruby = 0;
  HB_JSON_RECORD(SongItem, IdSong, Name, NameText, ModeSong, Rank, Star, IsLiked, Ruby)

  // "Free", "Rate", "Ruby" or "Video" (the unlock argument of the song events).
  static const char* ModeName(Mode mode);
};
