#include "app/AutoplayDriver.h"

#include <cmath>
#include <cstdio>

#include "game/ColumnControler.h"
#include "game/GameManager.h"
#include "game/ShoeAniEvent.h"
#include "game/ShoeControler.h"
#include "game/SpreadSteps.h"
#include "menu/ItemSong.h"
#include "menu/MenuManager.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Time.h"
#include "platform/sdk/AdOverlay.h"
#include "platform/sdl/VirtualGamepad.h"
#include "platform/ui/Button.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/KeyboardPointer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

namespace hb::app {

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
// Steps of the virtual pointer by which the keys driver lets go early (see SteerByKeys).
constexpr float kKeyLead = 3.5f;
// Frames from an arrow's tap to the shoes' move it makes: the key goes in next frame, the input
// sees it the frame after, and the release follows.
constexpr int kStepSettleFrames = 4;
constexpr int kMostStepsPerColumn = 8;
// Map units within which a column counts as reaching the shoes at the end of a frame rather than
// within it (positions along a song's map are floats of a few hundred units).
constexpr float kReachMargin = 1e-3f;

bool Shown(const hb::Ref<hb::GameObject>& object) { return object && object->ActiveInHierarchy(); }

}  // namespace

AutoplayDriver::AutoplayDriver(int song, Mode mode, Output output, std::string scene)
    : song_(song), mode_(mode), output_(std::move(output)), scene_(std::move(scene)) {}

std::string AutoplayDriver::ResultLine(const Result& r) {
  return "result: " + r.outcome + " song=" + std::to_string(r.song) + " score=" + std::to_string(r.score) +
         " landings=" + std::to_string(r.landings) + " columns=" + std::to_string(r.columns) +
         " continues=" + std::to_string(r.continues) + " best=" + std::to_string(r.best) +
         " stars=" + std::to_string(r.stars);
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
    : song_(-1),
      mode_(mode),
      output_(std::move(output)),
      scene_("MainGame"),
      sceneRequested_(true),
      fromMenu_(true),
      songsLeft_(menu.songs) {}

AutoplayDriver::~AutoplayDriver() = default;

void AutoplayDriver::Start() {
  // From the menu the boot scene moves on by itself and the menu stores the chosen song.
  if (!fromMenu_) hb::PlayerPrefs::SetInt("CurrentSongID", song_);
  if (mode_ == Mode::Gamepad) pad_ = std::make_unique<hb::VirtualGamepad>();  // plugged in before the game starts
}

void AutoplayDriver::Inject(const hb::InputState::Event& event) {
  using Kind = hb::InputState::EventKind;
  if (!pad_ || (event.kind != Kind::PadButtonDown && event.kind != Kind::PadButtonUp && event.kind != Kind::PadAxis)) {
    GetEngine().Input().Inject(event);
    return;
  }
  if (event.kind == Kind::PadAxis) {
    pad_->SetAxis(event.key, event.value);
  } else {
    pad_->SetButton(event.key, event.kind == Kind::PadButtonDown);
  }
}

void AutoplayDriver::ResetRun() {
  gestures_.clear();
  heldKey_.clear();
  stepWait_ = 0;
  stepTaps_ = 0;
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
  if (mode_ == Mode::Keys || mode_ == Mode::Gamepad) {
    // Return (a pad's A) presses the focused button; the driver never uses Tab, so the focus is
    // the default one, and a widget it does not land on is a run the keyboard cannot play.
    hb::Button* focused = hb::KeyboardFocus().Focused(GetEngine());
    if (!focused || &focused->GetGameObject() != &widget) {
      Print(std::string(mode_ == Mode::Keys ? "keys: Return" : "gamepad: A") + " would not press " + widget.Name());
      return Finish("error", 3);
    }
    if (mode_ == Mode::Gamepad) {
      gestures_.push_back({{Kind::PadButtonDown, {}, "a"}});
      gestures_.push_back({{Kind::PadButtonUp, {}, "a"}});
    } else {
      gestures_.push_back({{Kind::KeyDown, {}, "return"}});
      gestures_.push_back({{Kind::KeyUp, {}, "return"}});
    }
    return;
  }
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
    result_.columns = game->Columns();
    result_.best = game->Record().score;
    result_.stars = game->Record().stars;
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
  actionWait_ += hb::Time::DeltaTime();
  if (actionWait_ < kTapSettleSeconds) return;
  if (menu->listSongItem.empty()) return Finish("error", 3);
  const int id = nextRow_ % static_cast<int>(menu->listSongItem.size());
  ItemSong* row = menu->Row(id);
  if (!row || !row->Data() || !row->IconPlay) return Finish("error", 3);
  actionWait_ = 0;
  // A row outside the list's window is scrolled into it first, as a player would drag the list.
  if (auto* scroll = menu->content && menu->content->Parent() ? menu->content->Parent()->GetComponent<hb::ScrollRect>()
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
  if (Shown(game->panWIN))
    back = game->panWIN->FindChild("Home");
  else if (Shown(game->panLose))
    back = game->panLose->FindChild("Home");
  else if (Shown(game->loadErrorButton))
    back = game->loadErrorButton.Get();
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
    for (const hb::InputState::Event& event : gestures_.front()) Inject(event);
    gestures_.pop_front();
    // Injected input reaches the game next frame: look again once it has had its effect.
    if (gestures_.empty()) settleFrames_ = 2;
  }
  waitedSeconds_ += hb::Time::DeltaTime();
  if (waitedSeconds_ > kGiveUpSeconds) return Finish("error", 3);

  GameManager* game = GameManager::Instance();
  // Ads cover the game between runs: a player waits for the close button and presses it, and
  // nothing under an ad can be reached until then. (No ad shows while a run is under way, and
  // looking costs a walk over the scene.)
  hb::sdk::AdOverlay* overlay = !game || !game->isStart ? engine.FindObjectOfType<hb::sdk::AdOverlay>() : nullptr;
  if (overlay && overlay != closedAd_.Get() && overlay->CloseAvailable() && overlay->CloseButton() &&
      gestures_.empty()) {
    closedAd_ = overlay;  // one tap: the ad goes a few frames later, and a second tap would land under it
    Tap(*overlay->CloseButton());
  }
  if (finished_) return;
  if (fromMenu_) {
    if (engine.ActiveScene().Name() == "Menu") {
      if (leaving_) {
        leaving_ = false;
        ResetRun();
      }
      if (overlay) return;  // an ad covers the menu
      return MenuStep();
    }
    if (leaving_) return LeaveGame();
  }

  if (!game || engine.ActiveScene().Name() != scene_) return;
  if (game->LoadFailed()) return Finish("error", 3);
  if (Shown(game->panWIN)) return Finish("win", 0);
  if (Shown(game->panLose)) return Finish("lose", 1);
  if (overlay || !gestures_.empty()) return;
  if (settleFrames_ > 0 && !game->isStart) {
    --settleFrames_;
    return;
  }

  if (game->isStart && game->IsRunPaused()) {
    // A paused run waits for its resume button, pressed by whoever paused it; the finger that
    // was steering (or the arrow held) comes off, and the shoes are aimed afresh once the run goes on.
    if (held_) {
      gestures_.push_back({{Kind::PointerUp, engine.Input().PointerPosition(), {}}});
      held_ = false;
    }
    HoldKey("");
    aimedTarget_.Reset();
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
    if (mode_ == Mode::Keys)
      SteerByKeys();
    else if (mode_ == Mode::Gamepad)
      SteerByPad();
    else if (mode_ != Mode::TapOnly)
      Steer();
    return;
  }
  if (!heldKey_.empty()) {  // the run stopped with an arrow held: let go of it
    HoldKey("");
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

std::optional<float> AutoplayDriver::AimFor(hb::GameObject& target) {
  auto* column = target.GetComponent<ColumnControler>();
  if (!column) return std::nullopt;  // the finish: any spread reaches it
  if (column->single) return 0.0f;   // shoes together
  const bool miss = mode_ == Mode::MissOnce && !skippedTarget_ && continues_ == 0;
  if (miss) {
    skippedTarget_ = &target;
    return 0.0f;
  }
  // Accurate when the carrier stands 0.9 to 1.9 inside the half's centre: aim at the middle.
  if (hb::GameObject* half = target.GetChild(0)) return -half->GetTransform().LocalPosition().x - 0.5f;
  return 0.0f;
}

// The column that a drag injected now must be for. The move reaches the input next frame, the
// shoes take their spread from it in that frame's Update, and the physics step of the frame after
// uses it. So the driver normally steers for the shoes' target and turns to the next one once it
// has been landed on; but when the target lands in the coming frame and the column after it comes
// within two frames, waiting for the landing would set that column's spread too late (at a few
// frames a second two frames can be longer than the gap between two notes), so it steers for that
// column at once.
hb::GameObject* AutoplayDriver::SteeringTarget() const {
  GameManager* game = GameManager::Instance();
  ShoeAniEvent* shoes = game->shoe1Event.Get();
  const float speed = game->SpeedGame * game->MusicSpeed * game->distanceCol;  // map units a second
  hb::GameObject* target = shoes->nextColumTranform.Get();
  if (!target || speed <= 0) return target;
  // How far the map moves in one frame. A column the frame brings exactly to the shoes touches
  // them only in the step after, so it counts as still to come (less a margin for rounding).
  const float reach = speed * hb::Time::DeltaTime();
  const std::vector<hb::Ref<hb::GameObject>>& columns = shoes->Columns();
  for (std::size_t next = static_cast<std::size_t>(shoes->indexColumn); next < columns.size() && columns[next];
       ++next) {
    const bool landsNextFrame = target->GetTransform().Position().z < reach - kReachMargin;
    const bool followsClosely = columns[next]->GetTransform().Position().z < 2 * reach + kReachMargin;
    if (!landsNextFrame || !followsClosely || !target->GetComponent<ColumnControler>()) break;
    target = columns[next].Get();
  }
  return target;
}

void AutoplayDriver::Steer() {
  GameManager* game = GameManager::Instance();
  ShoeAniEvent* shoes = game->shoe1Event.Get();
  ShoeControler* steering = game->Shoe ? game->Shoe->GetComponent<ShoeControler>() : nullptr;
  if (!shoes || !steering || !steering->Shoe2) return;
  const hb::Vec2 screen = GetEngine().Input().ScreenSize();
  const float y = screen.y * kDragHeight;
  if (!held_) {
    // The finger goes down as the run starts, so that each later move is a single frame's input.
    pressX_ = screen.x / 2;
    pressSpread_ = steering->Shoe2->GetTransform().LocalPosition().x;
    aimedSpread_ = pressSpread_;
    Inject({Kind::PointerDown, {pressX_, y}, {}});
    held_ = true;
    return;
  }
  hb::GameObject* target = SteeringTarget();
  if (!target || target == aimedTarget_.Get()) return;
  std::optional<float> aim = AimFor(*target);
  if (!aim) return;
  aimedTarget_ = target;
  const float spread = *aim;
  // The spread last asked for: the shoes take up a move only after this Update has run.
  if (std::abs(aimedSpread_ - spread) < 0.01f) return;

  // One long drag, the finger kept on the screen: the drag amount a = (x - press x) / width +
  // (spread at the press) / perScreen gives a spread of a x perScreen, and a drag that closes the
  // shoes fully forgets the spread it started from. Moves go in at once rather than through the
  // gesture queue, which would cost a frame.
  const float perScreen = steering->withShoe / steering->sensitivity;  // spread per screen width of drag
  float x = pressX_ + screen.x * (spread - pressSpread_) / perScreen;
  if (spread == 0) {
    x -= screen.x * 0.02f;  // past the point where the shoes close, so they close fully
    pressSpread_ = 0;
  }
  Inject({Kind::PointerMove, {x, y}, {}});
  aimedSpread_ = spread;
}

// Holds an arrow while the shoes are short of the aim and lets go just before they reach it: the
// shoes go on moving for three frames after the driver decides (its key is injected next frame,
// the input sees it the frame after, and the virtual pointer's drag lands one frame later still),
// so it lets go three and a half steps early, which leaves it within half a step of the aim.
void AutoplayDriver::SteerByKeys() {
  GameManager* game = GameManager::Instance();
  ShoeAniEvent* shoes = game->shoe1Event.Get();
  ShoeControler* steering = game->Shoe ? game->Shoe->GetComponent<ShoeControler>() : nullptr;
  if (!shoes || !steering || !steering->Shoe2) return;
  if (steering->KeySteps()) return StepByKeys();
  if (hb::GameObject* target = shoes->nextColumTranform.Get(); target && target != aimedTarget_.Get()) {
    aimedTarget_ = target;
    if (std::optional<float> aim = AimFor(*target)) aimedSpread_ = *aim;
  }
  if (aimedSpread_ < 0) return;
  const float current = steering->Shoe2->GetTransform().LocalPosition().x;
  const float perScreen = steering->withShoe / steering->sensitivity;
  const float step = GetEngine().Facility<hb::KeyboardPointerTuning>().speed * perScreen *
                     hb::Time::UnscaledDeltaTime();  // spread per frame
  const float ahead = current - aimedSpread_;
  std::string key;
  if (aimedSpread_ == 0)
    key = current > 0 ? "left" : "";  // closing: hold until they touch
  else if (ahead < -kKeyLead * step)
    key = "right";
  else if (ahead > kKeyLead * step)
    key = "left";
  HoldKey(key);
}

void AutoplayDriver::HoldKey(const std::string& key) {
  if (key == heldKey_) return;
  std::vector<hb::InputState::Event> frame;
  if (!heldKey_.empty()) frame.push_back({Kind::KeyUp, {}, heldKey_});
  if (!key.empty()) frame.push_back({Kind::KeyDown, {}, key});
  gestures_.push_back(std::move(frame));
  heldKey_ = key;
}

}  // namespace hb::app

namespace hb::app {

// Stepping keys: a tap of Right or Left moves the spread a step, so the driver taps towards the
// aim and looks again once the tap has had its effect.
void AutoplayDriver::StepByKeys() {
  GameManager* game = GameManager::Instance();
  ShoeControler* steering = game->Shoe->GetComponent<ShoeControler>();
  if (hb::GameObject* target = game->shoe1Event->nextColumTranform.Get(); target && target != aimedTarget_.Get()) {
    aimedTarget_ = target;
    stepTaps_ = 0;
    aimedSpread_ = AimFor(*target).value_or(-1.0f);
  }
  if (stepWait_ > 0) {
    --stepWait_;
    return;
  }
  if (aimedSpread_ < 0 || stepTaps_ >= kMostStepsPerColumn) return;
  const float ahead = steering->Shoe2->GetTransform().LocalPosition().x - aimedSpread_;
  if (std::abs(ahead) <= SpreadSteps::kTolerance) return;
  const std::string key = ahead < 0 ? "right" : "left";
  gestures_.push_back({{Kind::KeyDown, {}, key}});
  gestures_.push_back({{Kind::KeyUp, {}, key}});
  ++stepTaps_;
  stepWait_ = kStepSettleFrames;
}

// The pad's stick sets the spread outright: one move per column, to the aim.
void AutoplayDriver::SteerByPad() {
  GameManager* game = GameManager::Instance();
  ShoeAniEvent* shoes = game->shoe1Event.Get();
  ShoeControler* steering = game->Shoe ? game->Shoe->GetComponent<ShoeControler>() : nullptr;
  if (!shoes || !steering) return;
  hb::GameObject* target = shoes->nextColumTranform.Get();
  if (!target || target == aimedTarget_.Get()) return;
  aimedTarget_ = target;
  std::optional<float> aim = AimFor(*target);
  if (!aim) return;
  const float amount = *aim / steering->withShoe;
  gestures_.push_back({{Kind::PadAxis, {}, "leftx", amount > 0 ? ShoeControler::StickFor(amount) : 0.0f}});
}

}  // namespace hb::app
