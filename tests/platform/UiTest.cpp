// UI widgets driven by injected pointer input: layout, clicks, scroll drags with inertia,
// sliders and rich text.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/scene/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextLabel.h"

namespace {

using hb::Engine;
using hb::GameObject;
using hb::RectTransform;
using hb::Vec2;

// A canvas at the reference resolution on the default 1080 x 1920 screen: one canvas unit is
// one pixel and the centre of the screen is (540, 960).
struct UiScene {
  // Declared before canvas because members are initialised in order, and GameObject::Create needs
  // a living engine.
  Engine engine;
  GameObject& canvas = GameObject::Create("Canvas");
  UiScene() {
    canvas.AddComponent<hb::Canvas>();
    canvas.AddComponent<RectTransform>();
  }
  // Creates a child with a RectTransform of the given size. Until a test changes the anchors, `at`
  // is the offset from the parent's centre, so {} on the canvas puts the widget in the middle of
  // the screen.
  GameObject& Widget(const std::string& name, GameObject& parent, Vec2 size, Vec2 at = {}) {
    GameObject& object = engine.ActiveScene().CreateObject(name, &parent);
    auto& rect = object.AddComponent<RectTransform>();
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(at);
    return object;
  }
  // Press and release each get their own frame, so the UI handles them as two separate steps.
  void Tap(Vec2 down, Vec2 up) {
    engine.Input().InjectPointerDown(down);
    engine.Frame();
    engine.Input().InjectPointerUp(up);
    engine.Frame();
  }
  // Presses at `from`, moves by `step` for `moves` frames, releases where it is.
  void Drag(Vec2 from, Vec2 step, int moves) {
    engine.Input().InjectPointerDown(from);
    engine.Frame();
    Vec2 at = from;
    for (int i = 0; i < moves; ++i) {
      at = at + step;
      engine.Input().InjectPointerMove(at);
      engine.Frame();
    }
    // The release repeats the last position, so it adds no movement. A whole drag takes moves + 2
    // frames.
    engine.Input().InjectPointerUp(at);
    engine.Frame();
  }
};

TEST(Ui, RectanglesFollowAnchorsPivotAndCanvasScale) {
  UiScene ui;
  ui.engine.Input().SetScreenSize({540, 960});  // half the reference resolution: scale 0.5
  GameObject& corner = ui.Widget("corner", ui.canvas, {200, 100}, {-10, -10});
  auto& rect = *corner.GetComponent<RectTransform>();
  // Anchors and pivot both sit at the top-right corner, so the position (-10, -10) pulls that
  // corner 5 pixels in from the screen's: to (535, 955). At scale 0.5 the 200 x 100 units are 100
  // x 50 pixels, which puts the lower left at (435, 905).
  rect.SetAnchors({1, 1}, {1, 1});
  rect.SetPivot({1, 1});
  GameObject& fill = ui.Widget("fill", corner, {-20, -20});
  // With stretched anchors the size delta is added to the parent's size: 200 - 20 by 100 - 20 is
  // 180 x 80 units, or 90 x 40 pixels, with a margin of 5 pixels on each side.
  fill.GetComponent<RectTransform>()->SetAnchors({0, 0}, {1, 1});

  EXPECT_EQ(rect.ScreenRect(), (hb::Rect{435, 905, 100, 50}));
  EXPECT_EQ(fill.GetComponent<RectTransform>()->ScreenRect(), (hb::Rect{440, 910, 90, 40}));
  corner.GetTransform().SetLocalScale({2, 2, 1});  // grows about its pivot, the top-right corner
  // The corner (535, 955) stays put while the size doubles to 200 x 100: 535 - 200 = 335 and 955 -
  // 100 = 855.
  EXPECT_EQ(rect.ScreenRect(), (hb::Rect{335, 855, 200, 100}));

  auto texture = std::make_shared<hb::Texture2D>(64, 32);
  auto& icon = fill.AddComponent<hb::Image>(hb::Sprite::Create(texture));
  icon.SetNativeSize();  // the sprite's pixels, in canvas units: fixed size, no longer stretched
  // The local rectangle is measured from the central pivot, so it starts at minus half the size.
  EXPECT_EQ(fill.GetComponent<RectTransform>()->LocalRect(), (hb::Rect{-32, -16, 64, 32}));
}

TEST(Ui, InjectedTapClicksTheButtonUnderThePointerWithItsObject) {
  struct Case {
    const char* what;
    Vec2 down, up;
    int clicks;
  };
  // The button covers x 340 to 740 and y 860 to 1060; the cover, centred at x 740, spans 640 to
  // 840. So (700, 960) lies on both, (600, 980) on the button alone and (900, 960) on neither.
  const Case cases[] = {
      {"down and up on it", {540, 960}, {600, 980}, 1},
      {"released off it", {540, 960}, {900, 960}, 0},
      {"pressed off it", {900, 960}, {540, 960}, 0},
      {"under the covering panel", {700, 960}, {700, 960}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh scene for each case, so no pointer state or click carries over.
    UiScene ui;
    GameObject& button = ui.Widget("Play", ui.canvas, {400, 200});
    button.AddComponent<hb::Image>();
    auto& b = button.AddComponent<hb::Button>();
    std::vector<std::string> pressed;
    b.AddListener([&](GameObject& obj) { pressed.push_back(obj.Name()); });
    GameObject& cover = ui.Widget("cover", ui.canvas, {200, 200}, {200, 0});  // drawn later: on top
    // The cover has an Image but no Button, and that is enough to keep the pointer from what lies
    // beneath it.
    cover.AddComponent<hb::Image>();
    ui.Tap(c.down, c.up);
    EXPECT_EQ(pressed.size(), static_cast<size_t>(c.clicks));
    if (!pressed.empty()) {
      EXPECT_EQ(pressed[0], "Play");
    }
  }
}

TEST(Ui, ButtonsThatAreOffOrNotInteractableIgnoreClicks) {
  UiScene ui;
  GameObject& button = ui.Widget("b", ui.canvas, {400, 200});
  button.AddComponent<hb::Image>();
  auto& b = button.AddComponent<hb::Button>();
  b.SetInteractable(false);
  ui.Tap({540, 960}, {540, 960});
  EXPECT_EQ(b.ClickCount(), 0);
  b.SetInteractable(true);
  button.SetActive(false);
  // Press() is called directly, without a pointer, so the refusal comes from the button itself and
  // not from hit testing.
  EXPECT_FALSE(b.Press());
  button.SetActive(true);
  ui.Tap({540, 960}, {540, 960});
  // A count of exactly 1 also shows that the clicks ignored earlier were not saved up and
  // delivered later.
  EXPECT_EQ(b.ClickCount(), 1);
}

// A pager next to the scroll view, as a snap scroller sits: it hears the same drag.
struct DragJournal : hb::Component, hb::DragHandler {
  // One entry for each callback, in the order received, so a test can compare the whole sequence
  // at once.
  std::vector<std::string> calls;
  void OnBeginDrag(const hb::PointerEventData&) override { calls.push_back("begin"); }
  void OnDrag(const hb::PointerEventData&) override { calls.push_back("drag"); }
  void OnEndDrag(const hb::PointerEventData&) override { calls.push_back("end"); }
};

struct ScrollScene : UiScene {
  // These initialisers run in order after the UiScene base is built: the canvas exists for view,
  // and view exists for content and for the two components added to it.
  GameObject& view = Widget("view", canvas, {1000, 400});
  // 3000 wide in a view of 1000 leaves 2000 to scroll, so the content's x runs from -1000 (right
  // edge showing) to 1000 (left edge showing).
  GameObject& content = Widget("content", view, {3000, 400});
  hb::ScrollRect& scroll = view.AddComponent<hb::ScrollRect>();
  DragJournal& journal = view.AddComponent<DragJournal>();
  hb::Button* rowButton = nullptr;
  ScrollScene() {
    view.AddComponent<hb::Image>();
    scroll.SetContent(content.GetComponent<RectTransform>());
    scroll.SetVertical(false);
    // The row sits in the middle of the content, so while ContentX() is 0 it covers the screen
    // centre, where the tests press.
    GameObject& row = Widget("row", content, {300, 300});
    row.AddComponent<hb::Image>();
    rowButton = &row.AddComponent<hb::Button>();
  }
  float ContentX() const { return content.GetComponent<RectTransform>()->AnchoredPosition().x; }
};

TEST(Ui, DraggingAScrollViewMovesItsContentTellsItsDragHandlersAndGlidesOn) {
  ScrollScene ui;
  // Five moves of -40 carry the content 200 to the left; the 5 upwards in each move must have no
  // effect, since vertical scrolling is off.
  ui.Drag({540, 960}, {-40, 5}, 5);  // starts on the row's button: the drag cancels its click
  // The first move sends both "begin" and "drag", so five moves give five drags between one begin
  // and one end.
  EXPECT_EQ(ui.journal.calls, (std::vector<std::string>{"begin", "drag", "drag", "drag", "drag", "drag", "end"}));
  EXPECT_EQ(ui.rowButton->ClickCount(), 0);
  float released = ui.ContentX();
  EXPECT_LT(released, -200.0f);  // followed the pointer 200 to the left, then glided a frame
  // The pointer moved 40 units in 1/60 s, about 2400 units a second; the bound of 1000 leaves room
  // for smoothing and slowing.
  EXPECT_LT(ui.scroll.Velocity().x, -1000.0f);
  EXPECT_EQ(ui.scroll.Velocity().y, 0);

  // Speed is kept as a positive number because the content glides towards negative x.
  float before = released, speed = -ui.scroll.Velocity().x;
  for (int i = 0; i < 10; ++i) {
    ui.engine.Frame();
    EXPECT_LT(ui.ContentX(), before);           // keeps moving left...
    EXPECT_LT(-ui.scroll.Velocity().x, speed);  // ...ever slower
    before = ui.ContentX();
    speed = -ui.scroll.Velocity().x;
  }
  ui.engine.RunFor(5);
  // Exactly zero: the glide comes to a full stop within the 5 s instead of creeping on.
  EXPECT_EQ(ui.scroll.Velocity().x, 0);
  EXPECT_GE(ui.ContentX(), -1000.0f);  // never past the content's right edge
}

TEST(Ui, ScrollContentStopsAtItsEdgesAndReportsItsNormalisedPosition) {
  ScrollScene ui;
  // 8 * 200 = 1600, while only 1000 is available from the starting position.
  ui.Drag({540, 960}, {-200, 0}, 8);  // far more than the content allows
  EXPECT_FLOAT_EQ(ui.ContentX(), -1000);
  EXPECT_FLOAT_EQ(ui.scroll.NormalizedPosition().x, 1);
  ui.scroll.SetNormalizedPosition({0, 0});
  EXPECT_FLOAT_EQ(ui.ContentX(), 1000);
  // Half way is x = 0, which also puts the row back under the screen centre for the tap below.
  ui.scroll.SetNormalizedPosition({0.5f, 0});
  EXPECT_FLOAT_EQ(ui.ContentX(), 0);
  ui.Tap({540, 960}, {540, 960});  // a tap without a drag still clicks the row
  EXPECT_EQ(ui.rowButton->ClickCount(), 1);
}

TEST(Ui, AMaskedViewportKeepsContentOutsideItFromTakingClicks) {
  ScrollScene ui;
  auto& mask = ui.view.AddComponent<hb::RectMask2D>();
  // The row's centre moves to y = 960 + 350 = 1310 and its lower edge to 1160, which is the view's
  // upper edge (960 + 200). The whole row is now outside the mask.
  ui.rowButton->GetGameObject().GetComponent<RectTransform>()->SetAnchoredPosition({0, 350});  // above the view
  const Vec2 onRow{540, 1310};
  ui.Tap(onRow, onRow);
  EXPECT_EQ(ui.rowButton->ClickCount(), 0);
  // The same tap now works, so the mask alone had been holding it back.
  mask.SetEnabled(false);
  ui.Tap(onRow, onRow);
  EXPECT_EQ(ui.rowButton->ClickCount(), 1);
}

TEST(Ui, SliderKeepsItsValueInRangeAndFollowsThePointer) {
  UiScene ui;
  GameObject& object = ui.Widget("slider", ui.canvas, {1000, 80});
  object.AddComponent<hb::Image>();
  auto& slider = object.AddComponent<hb::Slider>();
  std::vector<float> changes;
  hb::EventToken token = slider.OnValueChanged().Subscribe([&](float v) { changes.push_back(v); });
  // Moving the value from 0 to 0.1 counts as a change and is the first notice.
  slider.SetRange(0.1f, 1);  // the value 0 moves into the range
  // Clamped to 1, which gives the second notice.
  slider.SetValue(2);
  slider.SetValue(1);  // no change, no notice
  slider.SetValueWithoutNotify(0.5f);
  EXPECT_EQ(changes, (std::vector<float>{0.1f, 1}));
  EXPECT_FLOAT_EQ(slider.Value(), 0.5f);

  slider.SetRange(0, 10);
  slider.SetWholeNumbers(true);
  // Drops whatever the new range and the rounding may have reported, so only pointer changes are
  // compared below.
  changes.clear();
  // The slider spans x 40 to 1040, so 780 is 740 / 1000 along: 7.4 on the 0 to 10 range, rounded
  // to 7. The press alone sets the value; no drag is needed.
  ui.engine.Input().InjectPointerDown({540 + 240, 960});  // 74 % along
  ui.engine.Frame();
  EXPECT_FLOAT_EQ(slider.Value(), 7);
  // x = 0 lies left of the slider's start at 40, so the value is clamped to 0. The release at the
  // same point adds no further notice.
  ui.engine.Input().InjectPointerMove({0, 960});  // dragged past the left end
  ui.engine.Frame();
  ui.engine.Input().InjectPointerUp({0, 960});
  ui.engine.Frame();
  EXPECT_EQ(changes, (std::vector<float>{7, 0}));
}

TEST(Ui, RichTextKeepsItsMarkupAndGivesThePlainText) {
  struct Case {
    std::string text;
    std::string plain;
    size_t runs;
  };
  // A run is a stretch of text in one style, so the size change inside the bold text makes a
  // second run. A tag that is unknown or has a bad value stays visible, and its closing tag stays
  // with it. Empty text has no runs at all, not one empty run.
  const Case cases[] = {
      {"<color=#FF0000>red</color> plain", "red plain", 2},
      {"<b>+<size=50>3</size></b>", "+3", 2},
      {"<color=#ffd70080>gold", "gold", 1},  // left open: runs to the end
      {"a</b>b", "a</b>b", 1},               // closes nothing: shown as written
      {"<wave>x</wave>", "<wave>x</wave>", 1},
      {"<color=#zz0000>x</color>", "<color=#zz0000>x</color>", 1},
      {"", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Engine engine;
    auto& label = GameObject::Create("label").AddComponent<hb::TextLabel>(c.text);
    EXPECT_EQ(label.Text(), c.text);
    EXPECT_EQ(label.PlainText(), c.plain);
    EXPECT_EQ(label.Runs().size(), c.runs);
  }
  // The colour and the size 36 passed here are the base style. The first run overrides the colour
  // only; in the second the colour is back to white, while the size is 50 and the bold flag is
  // set.
  auto runs = hb::TextLabel::ParseRichText("<color=#FF0000>r</color><b><size=50>3</size></b>", {1, 1, 1, 1}, 36);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0], (hb::TextRun{"r", {1, 0, 0, 1}, 36, false, false}));
  EXPECT_EQ(runs[1], (hb::TextRun{"3", {1, 1, 1, 1}, 50, true, false}));

  // The engines of the loop above are gone, and GameObject::Create needs a living one.
  Engine engine;
  auto& plain = GameObject::Create("plain").AddComponent<hb::TextLabel>("<b>x</b>");
  // Switched off after the text was set, so PlainText() has to follow the setting and not only the
  // constructor's text.
  plain.SetRichText(false);
  EXPECT_EQ(plain.PlainText(), "<b>x</b>");
}

}  // namespace
