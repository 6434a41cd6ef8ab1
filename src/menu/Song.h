// One authored catalogue entry: the song's key (base name of its content file), its title, its
// music and the unlock mode a fresh save starts with.
#pragma once

#include <string>

#include "menu/SongItem.h"

struct Song {
  std::string name;      // key; the content file is name + ".bin"
  std::string nameText;  // title shown to the player
  std::string clip;      // the song's music: path of its MIDI source relative to the assets folder
  SongItem::Mode Mode = SongItem::Mode::Free;
};
