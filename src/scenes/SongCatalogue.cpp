#include "scenes/SongCatalogue.h"

namespace Scenes {

// The arranged songs of assets/songs/songs.json, then the sample song and the two test songs made
// by tools/pack/MakeTestSongs.cpp. Every name has a packed <name>.bin and its music <name>.mid in
// the streaming assets.
const DataSong& SongCatalogue() {
  static const DataSong catalogue{{
      {.name = "Ode_To_Joy", .nameText = "Ode to Joy", .clip = "Ode_To_Joy.mid", .Mode = SongItem::Mode::Free},
      {.name = "Twinkle_Variations", .nameText = "Twinkle Variations", .clip = "Twinkle_Variations.mid", .Mode = SongItem::Mode::Free},
      {.name = "Minuet_In_G", .nameText = "Minuet in G", .clip = "Minuet_In_G.mid", .Mode = SongItem::Mode::Free},
      {.name = "Fur_Elise", .nameText = "Für Elise", .clip = "Fur_Elise.mid", .Mode = SongItem::Mode::Video},
      {.name = "Greensleeves", .nameText = "Greensleeves", .clip = "Greensleeves.mid", .Mode = SongItem::Mode::Free},
      {.name = "Pachelbel_Canon", .nameText = "Canon in D", .clip = "Pachelbel_Canon.mid", .Mode = SongItem::Mode::Video},
      {.name = "The_Entertainer", .nameText = "The Entertainer", .clip = "The_Entertainer.mid", .Mode = SongItem::Mode::Free},
      {.name = "Hall_Of_The_Mountain_King", .nameText = "In the Hall of the Mountain King", .clip = "Hall_Of_The_Mountain_King.mid", .Mode = SongItem::Mode::Video},
      {.name = "Content_Sample", .nameText = "Ode to Joy (sample)", .clip = "Content_Sample.mid", .Mode = SongItem::Mode::Free},
      {.name = "Test_Steps", .nameText = "Steps", .clip = "Test_Steps.mid", .Mode = SongItem::Mode::Free},
      {.name = "Test_Skips", .nameText = "Skips", .clip = "Test_Skips.mid", .Mode = SongItem::Mode::Video},
  }};
  return catalogue;
}

}  // namespace Scenes
