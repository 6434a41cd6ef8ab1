// The authored song catalogue: every song of the game with its title, music and first unlock mode.
// A song's position here is its song id everywhere.
#pragma once

#include "menu/DataSong.h"

namespace Scenes {

const DataSong& SongCatalogue();

}  // namespace Scenes
