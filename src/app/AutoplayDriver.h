// Plays one song of the main game from the start tap to its end, headless, the way a player
// would: it taps the panels' buttons and steers by dragging, all through injected pointer input,
// and reads only what the screen shows (panels, the target column, where the shoes stand).
//
//   Mode::TapOnly   taps start and never steers (the run is lost at the first double column)
//   Mode::Play      steers onto every column: single columns with the shoes together, double ones
//                   with each shoe in the middle of the accurate band of its half
//   Mode::MissOnce  as Play, but keeps the shoes together for the first double column, then
//                   continues by watching the rewarded video
//   Mode::Keys      as Play, but only through the keyboard: holds the left or right arrow (the
//                   backend's virtual pointer drags the shoes apart or together) and presses
//                   Return for the focused panel button. It needs the window or offscreen
//                   backend, which own the keyboard's pointer and focus; one song only. With the
//                   player's setting for stepping keys it taps the arrows instead, a step a tap.
//   Mode::Gamepad   as Keys, but through a game pad: a virtual pad (SDL's virtual joystick) is
//                   plugged in, its left stick sets the spread and its A answers the panels.
//
// An ad that covers the game between runs is waited out and closed with its close button; nothing
// under it is tapped meanwhile.
//
// A paused run (the window lost its focus) waits for its resume button; the driver does not press it.
//
// It prints a progress line every five seconds of run and, last, one result line:
//   result: win|lose song=N score=S landings=L columns=C continues=K best=B stars=R
// (B and R are the song's best score and stars with this run counted)
// and quits the engine with 0 for a win, 1 for a loss, 3 when the song could not be played.
//
// Given a number of songs instead, it starts from the menu: it picks the rows one after another
// in list order, previews each (its disc), unlocks each locked video song it meets by watching the
// video, starts the song with the main play button, plays it as above, prints its result line,
// returns to the menu with the panel's menu button and goes on. After the last song it quits
// with 0, or 3 when one of the songs could not be played (it went back through the error overlay).
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/InputState.h"
#include "platform/scene/Object.h"

namespace hb {
class GameObject;
class VirtualGamepad;
namespace sdk {
class AdOverlay;
}
}  // namespace hb

namespace hb::app {

class AutoplayDriver : public hb::Component {
 public:
  enum class Mode { TapOnly, Play, MissOnce, Keys, Gamepad };
  struct Result {
    std::string outcome;  // "win", "lose" or "error"
    int song = 0, score = 0, landings = 0, columns = 0, continues = 0;
    int best = 0, stars = 0;  // the song's personal best once this run has ended
  };
  using Output = std::function<void(const std::string& line)>;

  // `scene` is loaded on the first frame (after the boot scene has placed the services).
  AutoplayDriver(int song, Mode mode, Output output = {}, std::string scene = "MainGame");
  struct FromMenu {
    int songs = 1;
  };
  AutoplayDriver(FromMenu menu, Mode mode, Output output = {});
  ~AutoplayDriver() override;

  static std::string ResultLine(const Result& result);
  bool Finished() const { return finished_; }
  const Result& GetResult() const { return result_; }
  const std::vector<Result>& Results() const { return results_; }  // every song's, in play order

  void Start() override;
  void Update() override;

 private:
  void Tap(const hb::GameObject& widget);
  void Steer();
  void SteerByKeys();
  void StepByKeys();
  void SteerByPad();
  void Inject(const hb::InputState::Event& event);  // into the input, or through the virtual pad
  // The spread (right carrier's offset) to land `target` with, or nothing for the finish.
  std::optional<float> AimFor(hb::GameObject& target);
  // The column a drag made now lands on (see Steer), or null.
  hb::GameObject* SteeringTarget() const;
  void HoldKey(const std::string& key);  // "" releases the held arrow
  void Finish(const std::string& outcome, int exitCode);
  void MenuStep();
  void LeaveGame();
  void ResetRun();
  void Print(const std::string& line) const;

  int song_;
  Mode mode_;
  Output output_;
  std::string scene_;
  bool sceneRequested_ = false;
  // Input to inject, one entry per frame, so that a press and its release fall in different frames.
  std::deque<std::vector<hb::InputState::Event>> gestures_;
  int settleFrames_ = 0;
  bool held_ = false;
  float pressX_ = 0;
  float pressSpread_ = 0;  // right carrier's offset when the current drag began
  float aimedSpread_ = -1;
  std::string heldKey_;                      // the arrow held down (keys mode)
  int stepWait_ = 0;                         // frames until a tapped arrow has moved the shoes (stepping keys)
  int stepTaps_ = 0;                         // taps for the current target
  std::unique_ptr<hb::VirtualGamepad> pad_;  // gamepad mode
  hb::Ref<hb::GameObject> aimedTarget_;
  hb::Ref<hb::GameObject> skippedTarget_;  // the double column missed on purpose
  hb::Ref<hb::sdk::AdOverlay> closedAd_;   // the ad whose close button was tapped
  bool pressedWatch_ = false;
  int continues_ = 0;
  double runSeconds_ = 0;
  double nextProgress_ = 5;
  double waitedSeconds_ = 0;
  bool finished_ = false;
  Result result_;
  // The menu loop: songs still to play, the row being picked, and the state of the current pick.
  bool fromMenu_ = false;
  int songsLeft_ = 0;
  int nextRow_ = 0;
  bool pickTapped_ = false;  // the watch-video button of the row was pressed
  int videoAttempts_ = 0;
  bool picked_ = false;  // the play button was pressed; waiting for the main game
  bool leaving_ = false;
  double actionWait_ = 0;  // seconds since the last menu tap, so a press pulse can finish
  bool anyError_ = false;
  std::vector<Result> results_;
};

}  // namespace hb::app
