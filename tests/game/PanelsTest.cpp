// The speed panel and the shoe picker of the main game.
#include <gtest/gtest.h>

#include "MainGameFixture.h"
#include "game/SettingControl.h"
#include "menu/ScrollSnapRect.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextLabel.h"

namespace hb::test {
namespace {

using Mode = hb::app::AutoplayDriver::Mode;

TEST(ScrollSnapRules, SwipesMoveOnePageOnlyWhenShortFastAndWithinOnePage) {
  // Swipes on a 800-unit page, from page 1 of 4 whose nearest page after the drag is `nearest`.
  struct Case {
    float seconds, d;
    int nearest, expected;
  };
  const Case cases[] = {
      {0.1f, 150, 1, 2},   // fast and far enough: one page on
      {0.1f, -150, 1, 0},  // the other way
      {0.1f, 100, 1, 1},   // exactly the threshold distance: nearest page
      {0.3f, 150, 1, 1},   // not fast enough
      {0.1f, 800, 2, 2},   // a whole page or more: nearest page
      {0.5f, 500, 2, 2},   // a slow drag: nearest page
  };
  for (const Case& c : cases)
    EXPECT_EQ(ScrollSnapRect::PageAfterSwipe(c.seconds, c.d, 1, c.nearest, 0.3f, 100, 800), c.expected)
        << c.seconds << " s, " << c.d;
  const auto pages = ScrollSnapRect::PagePositions(800.9f, 4, true);
  ASSERT_EQ(pages.size(), 4u);
  EXPECT_EQ(pages[0], (hb::Vec2{1200, 0}));
  EXPECT_EQ(pages[3], (hb::Vec2{-1200, 0}));
  EXPECT_EQ(ScrollSnapRect::PagePositions(501, 3, false)[2], (hb::Vec2{0, 501}));
}

class PanelsTest : public MainGameTest {
 protected:
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->Frame();
  }
  void OpenLevel() {
    Play(0, Mode::TapOnly);
    ASSERT_TRUE(RunUntil([this] { return LevelReady(); }, 10));
    engine->DestroyImmediate(driver->GetGameObject());  // the panels are pressed by the test alone
  }
};

TEST_F(PanelsTest, ShoePickerOpensOnTheStoredPageClampedAndConfirmsTheNearestPage) {
  struct Case {
    int stored, opens;
  };
  for (const Case& c : {Case{9, 3}, Case{-2, 0}, Case{2, 2}}) {
    Play(0, Mode::TapOnly);
    hb::PlayerPrefs::SetInt("SHOE_VALUE", c.stored);
    ASSERT_TRUE(RunUntil([] { return GameManager::Instance() != nullptr; }, 5));
    ScrollSnapRect& picker = *Game().ScrollSelectShoe;
    picker.GetGameObject().SetActive(true);
    Frames(1);
    EXPECT_EQ(picker.PageCount(), 4);
    EXPECT_EQ(picker.GetNearestPage(), c.opens) << "stored " << c.stored;
    // A fast swipe at the last page towards the next stays there.
    picker.LerpToPage(picker.CurrentPage() + 1);
    EXPECT_EQ(picker.CurrentPage(), std::min(c.opens + 1, 3));
    Frames(120);
    EXPECT_FALSE(picker.Lerping());
    Game().SelectShoeChange();
    EXPECT_EQ(hb::PlayerPrefs::GetInt("SHOE_VALUE", -1), std::min(c.opens + 1, 3));
    EXPECT_TRUE(Game().Shoe1Option->GetChild(std::min(c.opens + 1, 3))->ActiveSelf());
    EXPECT_FALSE(picker.GetGameObject().ActiveSelf());
    engine.reset();
  }
}

// The level shows the one shoe stored under "SHOE_VALUE" on both feet; a stored value out of the
// range of shoes shows the shoe that the picker opens on (the nearest one), never none.
TEST_F(PanelsTest, TheLevelShowsTheStoredShoeAndAnOutOfRangeOneAsThePickerOpensOnIt) {
  struct Case {
    int stored, shown;
  };
  for (const Case c : {Case{2, 2}, Case{0, 0}, Case{4, 3}, Case{9, 3}, Case{-2, 0}}) {
    SCOPED_TRACE("stored " + std::to_string(c.stored));
    Play(0, Mode::TapOnly);
    hb::PlayerPrefs::SetInt("SHOE_VALUE", c.stored);
    ASSERT_TRUE(RunUntil([this] { return LevelReady(); }, 10));
    for (const hb::Ref<hb::GameObject>& foot : {Game().Shoe1Option, Game().Shoe2Option}) {
      ASSERT_EQ(foot->ChildCount(), 4);
      for (int k = 0; k < foot->ChildCount(); ++k)
        EXPECT_EQ(foot->GetChild(k)->ActiveSelf(), k == c.shown) << "shoe " << k;
    }
    Game().ScrollSelectShoe->GetGameObject().SetActive(true);
    Frames(1);
    EXPECT_EQ(Game().ScrollSelectShoe->GetNearestPage(), c.shown);
    engine.reset();
  }
}

// The picker's page icons: only the current page's icon shows the selected sprite, from the
// moment the picker opens and after every snap, and no icon changes its size.
TEST_F(PanelsTest, ShoePickerMarksOnlyTheCurrentPagesIconAndKeepsTheIconsOneSize) {
  Play(0, Mode::TapOnly);
  hb::PlayerPrefs::SetInt("SHOE_VALUE", 2);
  ASSERT_TRUE(RunUntil([this] { return LevelReady(); }, 10));
  ScrollSnapRect& picker = *Game().ScrollSelectShoe;
  picker.GetGameObject().SetActive(true);
  Frames(1);
  hb::GameObject& icons = *picker.pageSelectionIcons;
  const hb::Vec2 size = icons.GetChild(0)->GetComponent<hb::RectTransform>()->SizeDelta();
  auto expectMarked = [&](int page) {
    for (int i = 0; i < icons.ChildCount(); ++i) {
      auto* image = icons.GetChild(i)->GetComponent<hb::Image>();
      const bool selected = image->GetSprite() == picker.selectedPage;
      EXPECT_EQ(selected, i == page) << "icon " << i;
      if (!selected) {
        EXPECT_TRUE(image->GetSprite() == picker.unselectedPage) << "icon " << i;
      }
      EXPECT_EQ(icons.GetChild(i)->GetComponent<hb::RectTransform>()->SizeDelta(), size) << "icon " << i;
    }
  };
  expectMarked(2);
  for (int page : {3, 0, 1}) {
    SCOPED_TRACE("page " + std::to_string(page));
    picker.LerpToPage(page);
    Frames(60);
    expectMarked(page);
  }
}

// A drag that lets go with speed leaves the scroll view's inertia behind; the snap that follows
// still comes to rest on its page within half a second, exactly there.
TEST_F(PanelsTest, ShoePickerSnapsToItsPageWithinHalfASecondAfterADrag) {
  struct Case {
    const char* what;
    float dragPages;  // how far the finger moves, in pages (negative: towards later pages)
    int frames;       // over how many frames
    int endsOn;       // from page 1
  };
  const Case cases[] = {
      {"a slow drag back to where it began", -0.45f, 30, 1},
      {"a slow drag most of the way to the next page", -0.7f, 30, 2},
      {"a short fast swipe: one page on", -0.2f, 6, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Play(0, Mode::TapOnly);
    hb::PlayerPrefs::SetInt("SHOE_VALUE", 1);
    ASSERT_TRUE(RunUntil([this] { return LevelReady(); }, 10));
    engine->DestroyImmediate(driver->GetGameObject());
    ScrollSnapRect& picker = *Game().ScrollSelectShoe;
    picker.GetGameObject().SetActive(true);
    Frames(1);
    const hb::Rect view = picker.GetComponent<hb::RectTransform>()->ScreenRect();
    const hb::Vec2 from{view.x + view.width / 2, view.y + view.height / 2};
    engine->Input().InjectPointerDown(from);
    Frames(1);
    for (int i = 1; i <= c.frames; ++i) {
      engine->Input().InjectPointerMove(
          {from.x + view.width * c.dragPages * static_cast<float>(i) / static_cast<float>(c.frames), from.y});
      Frames(1);
    }
    engine->Input().InjectPointerUp({from.x + view.width * c.dragPages, from.y});
    Frames(1);
    ASSERT_TRUE(picker.Lerping());
    int frames = 1;
    while (picker.Lerping() && frames < 300) Frames(1), ++frames;
    EXPECT_LE(frames, 30) << "settled after " << frames << " frames";
    EXPECT_EQ(picker.CurrentPage(), c.endsOn);
    const hb::Vec2 at = picker.GetComponent<hb::ScrollRect>()->Content()->AnchoredPosition();
    Frames(30);  // and it stays there
    EXPECT_EQ(picker.GetComponent<hb::ScrollRect>()->Content()->AnchoredPosition(), at);
    EXPECT_EQ(picker.GetNearestPage(), c.endsOn);
    EXPECT_EQ(ScrollSnapRect::PagePositions(800, 4, true)[static_cast<std::size_t>(c.endsOn)], at);
    engine.reset();
  }
}

// A picker stretched over part of its parent has a size delta of zero: its pages are as wide as
// the rectangle it spans.
TEST_F(PanelsTest, ShoePickerPagesAreAsWideAsItsRectangle) {
  Play(0, Mode::TapOnly);
  hb::PlayerPrefs::SetInt("SHOE_VALUE", 2);
  ASSERT_TRUE(RunUntil([this] { return LevelReady(); }, 10));
  ScrollSnapRect& picker = *Game().ScrollSelectShoe;
  auto& rect = *picker.GetComponent<hb::RectTransform>();
  rect.SetAnchors({0.2f, 0.4f}, {0.8f, 0.6f});
  rect.SetSizeDelta({0, 0});
  const float width = rect.LocalRect().width;
  ASSERT_GT(width, 100);
  picker.GetGameObject().SetActive(true);  // it lays its pages out when it starts
  Frames(1);
  const hb::GameObject& pages = picker.GetComponent<hb::ScrollRect>()->Content()->GetGameObject();
  for (int i = 1; i < pages.ChildCount(); ++i)
    EXPECT_FLOAT_EQ(pages.GetChild(i)->GetComponent<hb::RectTransform>()->AnchoredPosition().x -
                        pages.GetChild(i - 1)->GetComponent<hb::RectTransform>()->AnchoredPosition().x,
                    static_cast<float>(static_cast<int>(width)));
  EXPECT_EQ(picker.GetNearestPage(), 2);
  picker.LerpToPage(3);
  Frames(60);
  EXPECT_EQ(picker.GetNearestPage(), 3);
  EXPECT_EQ(picker.GetComponent<hb::ScrollRect>()->Content()->AnchoredPosition(),
            ScrollSnapRect::PagePositions(width, 4, true)[3]);
}

TEST_F(PanelsTest, SpeedPanelStoresTheDefaultOnAFreshInstallAndTheSliderValueWhenThePulseEnds) {
  ASSERT_NO_FATAL_FAILURE(OpenLevel());
  EXPECT_FALSE(hb::PlayerPrefs::HasKey("CONTROL_SPEED"));
  Game().SettingPanel->SetActive(true);
  Frames(1);
  auto* control = Game().SettingPanel->GetComponent<SettingControl>();
  EXPECT_FLOAT_EQ(hb::PlayerPrefs::GetFloat("CONTROL_SPEED", 0), 0.35f);
  EXPECT_EQ(control->textValues->Text(), "0.35");
  EXPECT_FLOAT_EQ(control->sliderSpeed->Value(), 0.35f);

  hb::GameObject& apply = *Game().SettingPanel->FindChild("Apply");
  ASSERT_TRUE(apply.GetComponent<hb::Button>()->Press());
  control->sliderSpeed->SetValue(0.2f);  // moved while the pulse runs
  Frames(3);
  EXPECT_FLOAT_EQ(hb::PlayerPrefs::GetFloat("CONTROL_SPEED", 0), 0.35f);
  control->sliderSpeed->SetValue(0.5f);
  Frames(6);  // the pulse (0.05 s out, 0.05 s back) has ended
  EXPECT_FLOAT_EQ(hb::PlayerPrefs::GetFloat("CONTROL_SPEED", 0), 0.5f);
  EXPECT_EQ(control->textValues->Text(), "0.5");
}

}  // namespace
}  // namespace hb::test
