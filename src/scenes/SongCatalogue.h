// The authored song catalogue: every song of the game with its title, music and first unlock mode.
// A song's position here is its song id everywhere.
//
//   SongCatalogue()        the player's songs
//   CatalogueInUse         what the scenes of one engine are built with: the player's songs unless a
//                          test gave its engine songs of its own (engine.Facility<CatalogueInUse>())
//   ActiveCatalogue()      the running engine's CatalogueInUse
#pragma once

#include "menu/DataSong.h"

namespace hb::scenes {

const DataSong& SongCatalogue();

struct CatalogueInUse {
  DataSong songs = SongCatalogue();
};

const DataSong& ActiveCatalogue();

}  // namespace hb::scenes
