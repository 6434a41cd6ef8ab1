#include "app/AutoplayDriver.h"

#include <cmath>
#include <cstdio>

#include "game/ColumnControler.h"
#include "game/GameManager.h"
#include "game/ShoeAniEvent.h"
#include "game/ShoeControler.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/PlayerPrefs.h"
#include "platform/RectTransform.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/sdk/AdOverlay.h"

namespace App {

namespace {

using Kind = hb::InputState::EventKind;

// Longest a run may take in game time before the driver gives up on it.
constexpr double kGiveUpSeconds = 30 * 60;
constexpr double kProgressEverySeconds = 5;
// Where drags start: the middle of the screen, low down, where no widget of the running game is.
constexpr float kDragHeight = 0.3f;

bool Shown(const hb::Ref<hb::GameObject>& object) { return object && object->ActiveInHierarchy(); }

}  // namespace

AutoplayDriver::AutoplayDriver(int song, Mode mode, Output output, std::string scene)
    : song_(song), mode_(mode), output_(std::move(output)), scene_(std::move(scene)) {}

std::string AutoplayDriver::ResultLine(const Result& r) {
  return "result: " + r.outcome + " song=" + std::to_string(r.song) + " score=" + std::to_string(r.score) +
         " landings=" + std::to_string(r.landings) + " columns=" + std::to_string(r.columns) +
         " continues=" + std::to_string(r.continues);
}

void AutoplayDriver::Print(const std::string& line) const {
  if (output_) {
    output_(line);
    return;
  }
  std::fputs((line + "\n").c_str(), stdout);
  std::fflush(stdout);
}

void AutoplayDriver::Start() { hb::PlayerPrefs::SetInt("CurrentSongID", song_); }

void AutoplayDriver::Tap(const hb::GameObject& widget) {
  auto* rect = widget.GetComponent<hb::RectTransform>();
  if (!rect) return;
  const hb::Rect r = rect->ScreenRect();
  const hb::Vec2 centre{r.x + r.width / 2, r.y + r.height / 2};
  if (held_) gestures_.push_back({{Kind::PointerUp, centre, {}}});
  held_ = false;
  gestures_.push_back({{Kind::PointerDown, centre, {}}});
  gestures_.push_back({{Kind::PointerUp, centre, {}}});
}

void AutoplayDriver::Finish(const std::string& outcome, int exitCode) {
  finished_ = true;
  result_.outcome = outcome;
  result_.song = song_;
  result_.continues = continues_;
  if (GameManager* game = GameManager::Instance()) {
    result_.score = game->Score;
    result_.landings = game->Landings();
    result_.columns = game->listColumns.empty() ? 0 : static_cast<int>(game->listColumns.size()) - 1;
  }
  Print(ResultLine(result_));
  GetEngine().Quit(exitCode);
}

void AutoplayDriver::Update() {
  if (finished_) return;
  hb::Engine& engine = GetEngine();
  if (!sceneRequested_) {
    sceneRequested_ = true;
    if (!engine.LoadScene(scene_)) Finish("error", 3);
    return;
  }
  if (!gestures_.empty()) {
    for (const hb::InputState::Event& event : gestures_.front()) engine.Input().Inject(event);
    gestures_.pop_front();
    // Injected input reaches the game next frame: look again once it has had its effect.
    if (gestures_.empty()) settleFrames_ = 2;
  }
  waitedSeconds_ += hb::Time::DeltaTime();
  if (waitedSeconds_ > kGiveUpSeconds) return Finish("error", 3);

  // Ads cover the game: a player closes them once they offer a close button.
  if (auto* overlay = engine.FindObjectOfType<hb::sdk::AdOverlay>(); overlay && overlay->CloseAvailable()) overlay->PressClose();

  GameManager* game = GameManager::Instance();
  if (!game || engine.ActiveScene().Name() != scene_) return;
  if (game->LoadFailed()) return Finish("error", 3);
  if (Shown(game->panWIN)) return Finish("win", 0);
  if (Shown(game->panLose)) return Finish("lose", 1);
  if (!gestures_.empty()) return;
  if (settleFrames_ > 0 && !game->isStart) {
    --settleFrames_;
    return;
  }

  if (game->isStart) {
    runSeconds_ += hb::Time::DeltaTime();
    if (runSeconds_ >= nextProgress_) {
      nextProgress_ += kProgressEverySeconds;
      char line[160];
      std::snprintf(line, sizeof line, "progress: song=%d time=%.0fs landings=%d score=%d", song_, runSeconds_,
                    game->Landings(), game->Score);
      Print(line);
    }
    if (mode_ != Mode::TapOnly) Steer();
    return;
  }
  if (held_) {  // the run stopped under the finger: lift it
    gestures_.push_back({{Kind::PointerUp, engine.Input().PointerPosition(), {}}});
    held_ = false;
    return;
  }
  if (Shown(game->ContinuePanel)) {
    if (mode_ == Mode::TapOnly || pressedWatch_) return;
    if (hb::GameObject* watch = game->ContinuePanel->FindChild("Watch")) {
      pressedWatch_ = true;
      Tap(*watch);
    }
    return;
  }
  if (game->gameState == 1 && Shown(game->panStart)) {
    if (hb::GameObject* tapArea = game->panStart->GetChild(0)) {
      if (game->isContinuesCheck && pressedWatch_) ++continues_, pressedWatch_ = false;
      aimedTarget_.Reset();
      Tap(*tapArea);
    }
  }
}

void AutoplayDriver::Steer() {
  GameManager* game = GameManager::Instance();
  ShoeAniEvent* shoes = game->shoe1Event.Get();
  ShoeControler* steering = game->Shoe ? game->Shoe->GetComponent<ShoeControler>() : nullptr;
  if (!shoes || !steering || !steering->Shoe2) return;
  hb::GameObject* target = shoes->nextColumTranform.Get();
  if (!target || target == aimedTarget_.Get()) return;
  auto* column = target->GetComponent<ColumnControler>();
  if (!column) return;  // the finish: any spread reaches it
  aimedTarget_ = target;

  float spread = 0;  // single columns: shoes together
  if (!column->single) {
    const bool miss = mode_ == Mode::MissOnce && !skippedTarget_ && continues_ == 0;
    if (miss) {
      skippedTarget_ = target;
    } else if (hb::GameObject* half = target->GetChild(0)) {
      // Accurate when the carrier stands 0.9 to 1.9 inside the half's centre: aim at the middle.
      spread = -half->GetTransform().LocalPosition().x - 0.5f;
    }
  }
  const float current = steering->Shoe2->GetTransform().LocalPosition().x;
  if (std::abs(current - spread) < 0.01f) return;

  // A fresh drag for every change: lift, press in the middle, slide to where the spread is right.
  // The drag amount a gives a spread of a x withShoe / sensitivity, and a drag continues from the
  // spread the shoes had when it began.
  const hb::Vec2 screen = GetEngine().Input().ScreenSize();
  const float perScreen = steering->withShoe / steering->sensitivity;  // spread per screen width of drag
  pressX_ = screen.x / 2;
  pressSpread_ = current;
  float x = pressX_ + screen.x * (spread - pressSpread_) / perScreen;
  if (spread == 0) x -= screen.x * 0.05f;  // past the point where the shoes close, so they close fully
  const float y = screen.y * kDragHeight;
  if (held_) gestures_.push_back({{Kind::PointerUp, {pressX_, y}, {}}});
  gestures_.push_back({{Kind::PointerDown, {pressX_, y}, {}}});
  gestures_.push_back({{Kind::PointerMove, {x, y}, {}}});
  held_ = true;
  aimedSpread_ = spread;
}

}  // namespace App
