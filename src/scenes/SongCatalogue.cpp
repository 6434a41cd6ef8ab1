#include "scenes/SongCatalogue.h"

namespace Scenes {

// The sample song and two test songs made by tools/pack/MakeTestSongs.cpp; the song list grows
// as songs are arranged. Every name has a packed <name>.bin in the streaming assets.
const DataSong& SongCatalogue() {
  static const DataSong catalogue{{
      {.name = "Content_Sample", .nameText = "Ode to Joy", .clip = "Content_Sample.mid", .Mode = SongItem::Mode::Free},
      {.name = "Test_Steps", .nameText = "Steps", .clip = "Test_Steps.mid", .Mode = SongItem::Mode::Free},
      {.name = "Test_Skips", .nameText = "Skips", .clip = "Test_Skips.mid", .Mode = SongItem::Mode::Video},
  }};
  return catalogue;
}

}  // namespace Scenes
