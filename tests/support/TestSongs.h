// The songs the build packs for tests beside the player's: the content sample and two test songs
// made by tools/pack/MakeTestSongs.cpp (Test_Steps walks evenly with long rests, Test_Skips mixes
// crowded notes and long gaps). A test that plays them gives its engine this catalogue: the
// player's songs first (so their ids stay), then these three.
#pragma once

#include "platform/scene/Engine.h"
#include "scenes/SongCatalogue.h"

namespace hb::test {

inline const DataSong& CatalogueWithTestSongs() {
  using Mode = SongItem::Mode;
  static const DataSong catalogue = [] {
    DataSong songs = hb::scenes::SongCatalogue();
    songs.listSong.push_back({.name = "Content_Sample",
                              .nameText = "Ode to Joy (sample)",
                              .clip = "Content_Sample.mid",
                              .Mode = Mode::Free});
    songs.listSong.push_back({.name = "Test_Steps", .nameText = "Steps", .clip = "Test_Steps.mid", .Mode = Mode::Free});
    songs.listSong.push_back(
        {.name = "Test_Skips", .nameText = "Skips", .clip = "Test_Skips.mid", .Mode = Mode::Video});
    return songs;
  }();
  return catalogue;
}

// Ids of the test songs in CatalogueWithTestSongs().
inline int SampleSongId() { return static_cast<int>(hb::scenes::SongCatalogue().listSong.size()); }
inline int StepsSongId() { return SampleSongId() + 1; }
inline int SkipsSongId() { return SampleSongId() + 2; }

// Before the first scene is built.
inline void UseTestSongs(hb::Engine& engine) {
  engine.Facility<hb::scenes::CatalogueInUse>().songs = CatalogueWithTestSongs();
}

}  // namespace hb::test
