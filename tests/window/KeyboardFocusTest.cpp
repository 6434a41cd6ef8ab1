// Space/Return press the focused button; Tab walks the focus through the visible buttons.
#include <gtest/gtest.h>

#include "platform/scene/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/RectTransform.h"

namespace {

using hb::Button;
using hb::GameObject;

class KeyboardFocusTest : public testing::Test {
 protected:
  KeyboardFocusTest() {
    GameObject& canvas = GameObject::Create("Canvas");
    canvas.AddComponent<hb::Canvas>();
    hud_ = &Add(canvas, "settings");
    panel_ = &engine_.ActiveScene().CreateObject("panel", &canvas);
    retry_ = &Add(*panel_, "retry");
    next_ = &Add(*panel_, "next");
  }
  Button& Add(GameObject& parent, const char* name) {
    return engine_.ActiveScene().CreateObject(name, &parent).AddComponent<Button>();
  }
  // One frame with these keys pressed (and released at once), then the focus step.
  void Keys(std::initializer_list<const char*> keys) {
    for (const char* key : keys) engine_.Input().InjectKeyDown(key);
    engine_.Frame();
    focus_.Step(engine_);
    for (const char* key : keys) engine_.Input().InjectKeyUp(key);
    engine_.Frame();
  }

  hb::Engine engine_;
  hb::KeyboardFocus focus_;
  GameObject* panel_;
  Button *hud_, *retry_, *next_;
};

TEST_F(KeyboardFocusTest, ReturnAnswersThePanelOnTopAndTabMovesOn) {
  Keys({"return"});
  EXPECT_EQ(retry_->ClickCount(), 1);
  EXPECT_FALSE(focus_.Highlighted());
  Keys({"tab"});  // shows the focus where it is
  EXPECT_EQ(focus_.Focused(engine_), retry_);
  Keys({"tab"});
  Keys({"space"});
  EXPECT_EQ(next_->ClickCount(), 1);
  Keys({"tab"});  // wraps round to the first button drawn
  EXPECT_EQ(focus_.Focused(engine_), hud_);
  Keys({"left shift", "tab"});
  EXPECT_EQ(focus_.Focused(engine_), next_);
  EXPECT_EQ(hud_->ClickCount() + retry_->ClickCount(), 1);
}

TEST_F(KeyboardFocusTest, AHiddenPanelGivesTheFocusBackAndDisabledButtonsAreSkipped) {
  Keys({"tab"});
  Keys({"tab"});
  ASSERT_EQ(focus_.Focused(engine_), next_);
  panel_->SetActive(false);
  EXPECT_EQ(focus_.Focused(engine_), hud_);
  Keys({"space"});
  EXPECT_EQ(hud_->ClickCount(), 1);
  hud_->SetInteractable(false);
  EXPECT_EQ(focus_.Focused(engine_), nullptr);
  Keys({"return"});  // nothing to press: nothing happens
  EXPECT_EQ(hud_->ClickCount(), 1);
}

TEST_F(KeyboardFocusTest, ALoneButtonDrawnAfterAPanelKeepsTheFocusUnlessThePanelCoversTheScreen) {
  Button& corner = Add(*hud_->GetGameObject().Parent(), "corner");  // a sibling of the panel, after it
  EXPECT_EQ(focus_.Focused(engine_), &corner);                      // the panel is a list, say
  auto& rect = panel_->AddComponent<hb::RectTransform>();
  rect.SetAnchors({0, 0}, {1, 1});
  rect.SetSizeDelta({0, 0});
  Keys({"return"});  // now a full-screen panel (start, win): it is answered
  EXPECT_EQ(retry_->ClickCount(), 1);
  EXPECT_EQ(corner.ClickCount(), 0);
  panel_->SetActive(false);  // no panel left: the topmost lone button has it
  EXPECT_EQ(focus_.Focused(engine_), &corner);
}

}  // namespace
