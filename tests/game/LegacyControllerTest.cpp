// The legacy level controller: the track it builds from its time text, the music speed event, the
// panels' way to the next scene, and the shoe spread.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/GameManager1.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "scenes/LegacyScene.h"

namespace {

// Registers Legacy (customised by `author` before it wakes) as the last of a two-scene build
// order, loads it and runs two frames.
GameManager1& LoadLegacy(hb::Engine& engine, const std::function<void(GameManager1&)>& author = {}) {
  engine.Scenes().AddToBuild("First", [](hb::Scene&) {});
  engine.Scenes().AddToBuild("Legacy", [author](hb::Scene& scene) {
    hb::scenes::BuildLegacy(scene);
    if (author)
      for (hb::GameObject* root : scene.RootObjects())
        if (auto* game = root->GetComponent<GameManager1>()) author(*game);
  });
  engine.LoadScene("Legacy");
  engine.Run(2);
  return *GameManager1::Instance();
}

// The z of each object made under the map after its two authored children: columns, then the finish.
std::vector<float> PlacedZ(GameManager1& game) {
  std::vector<float> z;
  hb::GameObject& map = *game.mapObj;
  for (int i = 2; i < map.ChildCount(); ++i) z.push_back(map.GetChild(i)->GetTransform().LocalPosition().z);
  return z;
}

TEST(LegacyController, BuildsOneColumnPerReadableTimeAndTheFinishOneSpacingBehindTheLast) {
  const std::vector<std::pair<std::string, std::vector<float>>> cases = {
      {"1#2#2.5", {10, 20, 25}},
      {"1##x#2#", {10, 20}},  // empty and unreadable pieces are skipped
      {"", {}},               // no time: no column and no finish
  };
  for (const auto& [text, columnZ] : cases) {
    hb::Engine engine;
    // An init-capture, as clang 14 cannot capture a structured binding.
    GameManager1& game = LoadLegacy(engine, [text = text](GameManager1& g) {
      g.dataStrNode = text;
      g.SpeedGame = 2.5f;  // x distanceCol 4: 10 units a second
    });
    std::vector<float> expected = columnZ;
    if (!columnZ.empty()) expected.push_back(4 + columnZ.back());
    EXPECT_EQ(PlacedZ(game), expected) << text;
    EXPECT_EQ(game.countCol, static_cast<int>(columnZ.size())) << text;
    EXPECT_EQ(game.listCol.size(), columnZ.size()) << text;
  }
}

TEST(LegacyController, MusicSpeedRaisesItsEventOnlyOnChangeAndSlowsTheMusic) {
  hb::Engine engine;
  GameManager1& game = LoadLegacy(engine);
  EXPECT_FLOAT_EQ(game.MusicSpeed(), 0.85f);
  EXPECT_FLOAT_EQ(game.musicSource->Pitch(), 0.85f);
  EXPECT_EQ(game.musicSource->OutputAudioMixerGroup(), game.pitchBendGroup);
  float bend = 0;
  ASSERT_TRUE(game.pitchBendMixer->GetFloat("pitchBend", bend));
  EXPECT_FLOAT_EQ(bend, 1 / 0.85f);

  std::vector<float> raised;
  hb::EventToken token = game.OnVariableChange.Subscribe([&](float v) { raised.push_back(v); });
  game.MusicSpeed(0.85f);
  game.MusicSpeed(1);
  EXPECT_EQ(raised, std::vector<float>{1});
  EXPECT_EQ(game.musicSource->OutputAudioMixerGroup(), nullptr);  // full speed plays through no group
  EXPECT_EQ(hb::PlayerPrefs::GetInt("LEVEL", -5), 1);
}

TEST(LegacyController, PanelsShowOneAtATimeAndTheStartTapArmsTheGate) {
  hb::Engine engine;
  GameManager1& game = LoadLegacy(engine);
  EXPECT_TRUE(game.panStart->ActiveSelf());
  EXPECT_FALSE(game.panWIN->ActiveSelf());
  auto* gate = game.mapObj->GetChild(1)->GetChild(0)->GetChild(0)->GetComponent<hb::BoxCollider>();
  ASSERT_NE(gate, nullptr);
  EXPECT_FALSE(gate->Enabled());
  game.StartPanelClick();
  EXPECT_TRUE(gate->Enabled());
  EXPECT_TRUE(game.isStart);
  EXPECT_FALSE(game.panStart->ActiveSelf());
  game.ShowWinPanel();
  EXPECT_TRUE(game.panWIN->ActiveSelf());
  EXPECT_FALSE(game.panLose->ActiveSelf());
}

TEST(LegacyController, NextLevelInTheLastSceneOfTheBuildReloadsIt) {
  hb::Engine engine;
  GameManager1& first = LoadLegacy(engine);
  first.Score = 7;
  first.NextLevel();
  engine.Run(2);
  ASSERT_NE(GameManager1::Instance(), nullptr);
  EXPECT_EQ(engine.ActiveScene().Name(), "Legacy");
  EXPECT_EQ(GameManager1::Instance()->Score, 0);  // a fresh controller of the reloaded scene
}

TEST(LegacyController, SpreadFollowsTheDragUpToItsSensitivity) {
  hb::Engine engine;
  GameManager1& game = LoadLegacy(engine);
  const std::vector<std::pair<float, float>> cases = {{1, 6}, {0.4f, 6}, {0.2f, 3}, {0, 0}, {-1, 0}};
  for (auto [drag, x] : cases) {
    game.SetDistanceShoe(drag);
    EXPECT_FLOAT_EQ(game.Shoe->GetChild(0)->GetTransform().LocalPosition().x, -x) << drag;
    EXPECT_FLOAT_EQ(game.Shoe->GetChild(1)->GetTransform().LocalPosition().x, x) << drag;
  }
}

}  // namespace
