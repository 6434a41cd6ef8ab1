// The authored song catalogue. A song's position in listSong is its song id everywhere.
#pragma once

#include <vector>

#include "menu/Song.h"

struct DataSong {
  std::vector<Song> listSong;
};
