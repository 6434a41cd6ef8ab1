#include "app/AutoplayDriver.h"

#include <cmath>
#include <cstdio>

#include "game/ColumnControler.h"
#include "game/GameManager.h"
#include "game/ShoeAniEvent.h"
#include "game/ShoeControler.h"
#include "menu/ItemSong.h"
#include "menu/MenuManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/PlayerPrefs.h"
#include "platform/RectTransform.h"
#include "platform/ScrollRect.h"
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
// Seconds between the driver's menu and panel taps: a press acts only once its pulse (0.4 s) ends.
constexpr double kTapSettleSeconds = 0.6;
constexpr double kVideoRetrySeconds = 2;
constexpr int kVideoAttempts = 5;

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

AutoplayDriver::AutoplayDriver(FromMenu menu, Mode mode, Output output)
    : song_(-1), mode_(mode), output_(std::move(output)), scene_("MainGame"), sceneRequested_(true),
      fromMenu_(true), songsLeft_(menu.songs) {}

void AutoplayDriver::Start() {
  // From the menu the boot scene moves on by itself and the menu stores the chosen song.
  if (!fromMenu_) hb::PlayerPrefs::SetInt("CurrentSongID", song_);
}

void AutoplayDriver::ResetRun() {
  gestures_.clear();
  settleFrames_ = 0;
  held_ = false;
  aimedSpread_ = -1;
  aimedTarget_.Reset();
  skippedTarget_.Reset();
  pressedWatch_ = false;
  continues_ = 0;
  runSeconds_ = 0;
  nextProgress_ = kProgressEverySeconds;
  waitedSeconds_ = 0;
  pickTapped_ = false;
  videoAttempts_ = 0;
  picked_ = false;
  actionWait_ = 0;
  result_ = {};
}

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
  result_.outcome = outcome;
  result_.song = song_;
  result_.continues = continues_;
  if (GameManager* game = GameManager::Instance()) {
    result_.score = game->Score;
    result_.landings = game->Landings();
    result_.columns = game->listColumns.empty() ? 0 : static_cast<int>(game->listColumns.size()) - 1;
  }
  Print(ResultLine(result_));
  if (fromMenu_) {
    results_.push_back(result_);
    anyError_ = anyError_ || outcome == "error";
    if (--songsLeft_ > 0) {
      leaving_ = true;
      actionWait_ = 0;
      return;
    }
    exitCode = anyError_ ? 3 : 0;
  }
  finished_ = true;
  GetEngine().Quit(exitCode);
}

void AutoplayDriver::MenuStep() {
  MenuManager* menu = MenuManager::Instance();
  if (!menu || picked_ || !gestures_.empty()) return;
  if (GetEngine().FindObjectOfType<hb::sdk::AdOverlay>()) return;  // an ad covers the menu
  actionWait_ += hb::Time::DeltaTime();
  if (actionWait_ < kTapSettleSeconds) return;
  if (menu->listSongItem.empty()) return Finish("error", 3);
  const int id = nextRow_ % static_cast<int>(menu->listSongItem.size());
  ItemSong* row = menu->Row(id);
  if (!row || !row->Data() || !row->IconPlay) return Finish("error", 3);
  actionWait_ = 0;
  // A row outside the list's window is scrolled into it first, as a player would drag the list.
  if (auto* scroll = menu->content && menu->content->Parent()
                         ? menu->content->Parent()->GetComponent<hb::ScrollRect>()
                         : nullptr) {
    const hb::Rect window = scroll->GetGameObject().GetComponent<hb::RectTransform>()->ScreenRect();
    const hb::Rect at = row->GetGameObject().GetComponent<hb::RectTransform>()->ScreenRect();
    if (at.y < window.y || at.y + at.height > window.y + window.height) {
      const int count = static_cast<int>(menu->listSongItem.size());
      scroll->SetNormalizedPosition({0, count > 1 ? 1 - static_cast<float>(id) / static_cast<float>(count - 1) : 1});
      return;
    }
  }
  if (menu->CurrentSongID() != id) return Tap(*row->IconPlay);  // preview it first
  // A locked video song is unlocked by watching its video; after a few failed tries it is played
  // as it stands, as a player would give up on the video.
  if (row->Data()->ModeSong == SongItem::Mode::Video && videoAttempts_ < kVideoAttempts) {
    if (menu->UnlockId() != -1) return;  // the video is on (its overlay is closed above when it offers)
    if (pickTapped_) {                   // the unlock failed (no video loaded yet): try again a little later
      pickTapped_ = false;
      actionWait_ = kTapSettleSeconds - kVideoRetrySeconds;
      return;
    }
    if (hb::GameObject* watch = row->RewardGroup ? row->RewardGroup->GetChild(1) : nullptr) {
      pickTapped_ = true;
      ++videoAttempts_;
      return Tap(*watch);
    }
  }
  if (!menu->PlayButton) return Finish("error", 3);
  song_ = id;
  ++nextRow_;
  picked_ = true;
  Tap(*menu->PlayButton);
}

void AutoplayDriver::LeaveGame() {
  GameManager* game = GameManager::Instance();
  if (!game || !gestures_.empty()) return;
  if (GetEngine().FindObjectOfType<hb::sdk::AdOverlay>()) return;  // a player waits for the ad to go
  actionWait_ += hb::Time::DeltaTime();
  if (actionWait_ < kTapSettleSeconds) return;
  actionWait_ = 0;
  hb::GameObject* back = nullptr;
  if (Shown(game->panWIN)) back = game->panWIN->FindChild("Home");
  else if (Shown(game->panLose)) back = game->panLose->FindChild("Home");
  else if (Shown(game->loadErrorButton)) back = game->loadErrorButton.Get();
  if (back) Tap(*back);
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

  GameManager* game = GameManager::Instance();
  // Ads cover the game between runs: a player closes them once they offer a close button. (No ad
  // shows while a run is under way, and looking costs a walk over the scene.)
  if (!game || !game->isStart)
    if (auto* overlay = engine.FindObjectOfType<hb::sdk::AdOverlay>(); overlay && overlay->CloseAvailable())
      overlay->PressClose();
  if (fromMenu_) {
    if (engine.ActiveScene().Name() == "Menu") {
      if (leaving_) {
        leaving_ = false;
        ResetRun();
      }
      return MenuStep();
    }
    if (leaving_) return LeaveGame();
  }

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

  // One long drag, the finger kept on the screen: the drag amount a = (x - press x) / width +
  // (spread at the press) / perScreen gives a spread of a x perScreen, and a drag that closes the
  // shoes fully forgets the spread it started from.
  const hb::Vec2 screen = GetEngine().Input().ScreenSize();
  const float perScreen = steering->withShoe / steering->sensitivity;  // spread per screen width of drag
  const float y = screen.y * kDragHeight;
  if (!held_) {
    pressX_ = screen.x / 2;
    pressSpread_ = current;
    gestures_.push_back({{Kind::PointerDown, {pressX_, y}, {}}});
    held_ = true;
  }
  float x = pressX_ + screen.x * (spread - pressSpread_) / perScreen;
  if (spread == 0) {
    x -= screen.x * 0.02f;  // past the point where the shoes close, so they close fully
    pressSpread_ = 0;
  }
  gestures_.push_back({{Kind::PointerMove, {x, y}, {}}});
  aimedSpread_ = spread;
}

}  // namespace App
