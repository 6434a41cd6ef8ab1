// The song list scrolls without a drag: wheel, arrows and a pad's d-pad by a row, Page Up/Down by
// a page, Home/End to the ends, always within the list; not while the settings cover it.
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "TestSongs.h"
#include "menu/MenuManager.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "scenes/GameScenes.h"
#include "settings/PlayerSettingsPanel.h"

namespace {

namespace fs = std::filesystem;

TEST(ListScrollKeys, WheelKeysAndPadMoveTheListByRowsAndPagesWithinItsEnds) {
  hb::Engine engine({.streamingAssetsPath = (fs::path(HB_BUILD_DIR) / "assets" / "StreamingAssets").string()});
  hb::test::UseTestSongs(engine);  // a list longer than its window
  hb::scenes::RegisterAll(engine.Scenes());
  engine.LoadScene("Menu");
  engine.Run(3);
  hb::RectTransform& content = *MenuManager::Instance()->content->GetComponent<hb::RectTransform>();
  hb::ScrollRect& scroll = *MenuManager::Instance()->content->Parent()->GetComponent<hb::ScrollRect>();
  constexpr float kRow = 180;
  const float end = content.SizeDelta().y - scroll.ViewSize().y;  // how far the list can go
  ASSERT_GT(end, 2 * kRow);  // the shipped catalogue is longer than the list's window
  ASSERT_LT(end, 4 * kRow);
  const float page = scroll.ViewSize().y - kRow;

  struct Step {
    const char* what;
    hb::InputState::Event event;
    float at;  // content position after it: 0 at the top, `end` at the bottom
  };
  using Kind = hb::InputState::EventKind;
  const Step steps[] = {
      {"down arrow", {Kind::KeyDown, {}, "down"}, kRow},
      {"wheel towards the player", {Kind::Wheel, {}, {}, -1}, 2 * kRow},
      {"d-pad down, stopping at the end", {Kind::PadButtonDown, {}, "dpdown"}, end},
      {"up arrow", {Kind::KeyDown, {}, "up"}, end - kRow},
      {"Home", {Kind::KeyDown, {}, "home"}, 0},
      {"wheel away at the top", {Kind::Wheel, {}, {}, 2}, 0},
      {"Page Down", {Kind::KeyDown, {}, "pagedown"}, std::min(end, page)},
      {"End", {Kind::KeyDown, {}, "end"}, end},
      {"Page Up", {Kind::KeyDown, {}, "pageup"}, std::max(0.0f, end - page)},
      {"d-pad up", {Kind::PadButtonDown, {}, "dpup"}, std::max(0.0f, end - page - kRow)},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    engine.Input().Inject(step.event);
    engine.Frame();
    EXPECT_NEAR(content.AnchoredPosition().y, step.at, 0.5f);
    // Let go of keys and buttons so the next press is a new one.
    if (step.event.kind == Kind::KeyDown) engine.Input().InjectKeyUp(step.event.key);
    if (step.event.kind == Kind::PadButtonDown) engine.Input().InjectPadButton(step.event.key, false);
    engine.Frame();
  }

  // The settings over the list keep the keys.
  const float before = content.AnchoredPosition().y;
  hb::GameObject::Find("SettingsCanvas")->GetComponentInChildren<PlayerSettingsPanel>(true)->Open();
  engine.Input().InjectKeyDown("down");
  engine.Frame();
  EXPECT_EQ(content.AnchoredPosition().y, before);
}

}  // namespace
