/*
 * Runs one calibration round as a small state machine: Open resets the round and starts the
 * clicks, Update collects taps and moves the phase on, and Finish turns the taps into a suggestion
 * or none. Done is both the resting state and the end of a round, and Update does nothing in it.
 * Teardown sits in OnDisable, so Close and Use share it by hiding the panel.
 */
#include "settings/CalibrationPanel.h"

#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/TextLabel.h"
#include "settings/OffsetCalibration.h"
#include "settings/SoundSettings.h"

namespace {

// The null device consumes no samples; its clip still needs a rate to have a length.
constexpr int kFallbackSampleRate = 44100;

// True when the object hit is the button's own or lies beneath it, such as a label. A press that
// hit nothing belongs to no button.
bool On(const hb::GameObject* hit, const hb::Ref<hb::Button>& button) {
  if (hit == nullptr || !button) return false;
  const hb::GameObject& target = button->GetGameObject();
  return hit == &target || hit->IsChildOf(target);
}

}  // namespace

bool CalibrationPanel::IsOpen() const { return GetGameObject().ActiveInHierarchy(); }

void CalibrationPanel::Open() {
  hb::Engine& engine = GetEngine();
  GetGameObject().SetActive(true);
  taps_.clear();
  suggestion_.reset();
  phase_ = Phase::CountIn;
  // Open also restarts a panel that is already open, so holding_ lets the hold happen once,
  // matching the single release in OnDisable.
  if (sound && !holding_) {
    sound->HoldMusic();
    sound->Apply();  // the clicks at the effects volume from the first one
    holding_ = true;
  }
  if (clicks) {
    const int rate = engine.Audio().Device().SampleRate();
    // Built once and kept, so metronome has to be set before the first opening.
    if (!clip_) clip_ = metronome.MakeClip(rate > 0 ? rate : kFallbackSampleRate);
    clicks->Clip(clip_);
    clicks->Stop();
    clicks->Play();
  }
  if (tapPad) tapPad->SetInteractable(true);
  SetActive(useButton, false);
  SetActive(againButton, false);
  ShowStatus();
}

void CalibrationPanel::Close() {
  if (!IsOpen()) return;
  GetGameObject().SetActive(false);  // OnDisable stops the clicks and gives the music back
}

void CalibrationPanel::OnDisable() {
  if (clicks) clicks->Stop();
  phase_ = Phase::Done;
  if (sound && holding_) sound->ReleaseMusic();
  holding_ = false;
}

void CalibrationPanel::Use() {
  if (!suggestion_) return;
  // Copied before closing; the panel closes first so that onUse runs with the round already over.
  const int ms = *suggestion_;
  Close();
  if (onUse) onUse(ms);
}

double CalibrationPanel::HeardSeconds() const { return clicks ? clicks->HeardTime() : 0; }

// Gives at most one tap per frame. A press on empty space counts, since On is false for a null
// hit.
bool CalibrationPanel::TappedThisFrame() const {
  hb::Engine& engine = GetEngine();
  const hb::InputState& input = engine.Input();
  if (input.KeyDown("space")) return true;
  if (!input.PointerDown()) return false;
  const hb::GameObject* hit = hb::EventSystem::Raycast(engine, input.PointerPosition());
  return !On(hit, useButton) && !On(hit, againButton) && !On(hit, cancelButton);
}

void CalibrationPanel::Update() {
  if (phase_ == Phase::Done) return;
  // One reading serves both the tap and the phase checks. The tap is stored before Finish can run,
  // so one made in the closing frame still reaches Suggest.
  const double heard = HeardSeconds();
  if (TappedThisFrame()) taps_.push_back(heard);
  const std::vector<double> beats = metronome.TapBeats();
  const double half = metronome.beatSeconds / 2;
  // With beatSeconds 0.5 and a first beat at 2.0 s, the phase changes at 1.75 s. Taps are stored
  // during the count-in too, so the change affects the status line and not what is recorded.
  // front() needs a metronome with at least one beat.
  if (phase_ == Phase::CountIn && heard >= beats.front() - half) phase_ = Phase::Tapping;
  // Taps half a beat after the last one still count; the clip runs a whole beat past it.
  if (heard > beats.back() + half || (clicks && !clicks->IsPlaying())) Finish();
  ShowStatus();
}

void CalibrationPanel::Finish() {
  phase_ = Phase::Done;
  suggestion_ = OffsetCalibration::Suggest(metronome.TapBeats(), taps_);
  if (tapPad) tapPad->SetInteractable(false);  // the keyboard focus moves on to Use or Cancel
  SetActive(useButton, suggestion_.has_value());
  SetActive(againButton, true);
}

void CalibrationPanel::ShowStatus() {
  if (!status) return;
  const std::vector<double> beats = metronome.TapBeats();
  switch (phase_) {
    case Phase::CountIn:
      status->SetText("Listen to the count-in...");
      break;
    case Phase::Tapping:
      status->SetText("Tap along: " + std::to_string(OffsetCalibration::MatchedBeats(beats, taps_)) + " of " +
                      std::to_string(metronome.beats));
      break;
    case Phase::Done:
      // to_string writes a minus but no plus, so the plus is added by hand: 35 shows as "+35 ms",
      // -20 as "-20 ms" and 0 as "0 ms".
      if (suggestion_)
        status->SetText("Suggested offset: " + std::string(*suggestion_ > 0 ? "+" : "") + std::to_string(*suggestion_) +
                        " ms");
      else
        status->SetText("Too few taps (" + std::to_string(OffsetCalibration::MatchedBeats(beats, taps_)) + " of " +
                        std::to_string(metronome.beats) + ") to suggest an offset");
      break;
  }
}
