#include "scenes/SongCatalogue.h"

#include "platform/scene/Engine.h"

namespace hb::scenes {

// The arranged songs of assets/songs/songs.json, in its order (a test keeps the two alike). Every
// name has a packed <name>.bin and its music <name>.mid in the streaming assets. First starts offer
// the first three songs freely; the others open by a video, a rating or rubies. (The build packs the
// content sample and two test songs too; they are for the sample scene and the tests, not the player.)
const DataSong& SongCatalogue() {
  using Mode = SongItem::Mode;
  static const DataSong catalogue{{
      {.name = "Ode_To_Joy", .nameText = "Ode to Joy", .clip = "Ode_To_Joy.mid", .Mode = Mode::Free},
      {.name = "Twinkle_Variations",
       .nameText = "Twinkle Variations",
       .clip = "Twinkle_Variations.mid",
       .Mode = Mode::Free},
      {.name = "Minuet_In_G", .nameText = "Minuet in G", .clip = "Minuet_In_G.mid", .Mode = Mode::Free},
      {.name = "Fur_Elise", .nameText = "Für Elise", .clip = "Fur_Elise.mid", .Mode = Mode::Video},
      {.name = "Greensleeves", .nameText = "Greensleeves", .clip = "Greensleeves.mid", .Mode = Mode::Rate},
      {.name = "Pachelbel_Canon", .nameText = "Canon in D", .clip = "Pachelbel_Canon.mid", .Mode = Mode::Video},
      {.name = "The_Entertainer", .nameText = "The Entertainer", .clip = "The_Entertainer.mid", .Mode = Mode::Ruby},
      {.name = "Hall_Of_The_Mountain_King",
       .nameText = "In the Hall of the Mountain King",
       .clip = "Hall_Of_The_Mountain_King.mid",
       .Mode = Mode::Video},
  }};
  return catalogue;
}

const DataSong& ActiveCatalogue() { return hb::Engine::Current().Facility<CatalogueInUse>().songs; }

}  // namespace hb::scenes
