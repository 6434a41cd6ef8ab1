// The calibration screen: a metronome counts in four clicks and then ticks eight beats, and the
// player taps along (a press anywhere but on the buttons, or Space). Each tap is taken at the
// metronome's position as heard at that moment — the device reports positions stamped with its
// output latency, so what was heard is what counts — and the median lag of the taps is offered
// as the audio offset, with "Use" and "Cancel" ("Again" starts over).
//
// The clicks play through the effects path (the scene's SoundSettings), and the scene's music is
// held while the metronome runs. Closing the screen (Cancel, Use, Esc) stops the metronome.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "settings/Metronome.h"

namespace hb {
class AudioClip;
class AudioSource;
class Button;
class TextLabel;
}  // namespace hb

class SoundSettings;

class CalibrationPanel : public hb::Component {
 public:
  enum class Phase { CountIn, Tapping, Done };

  // --- Set in the scene ---
  Metronome metronome;
  hb::Ref<hb::AudioSource> clicks;  // on this screen, listed among the scene's effect sources
  hb::Ref<hb::TextLabel> status;
  hb::Ref<hb::Button> tapPad;  // takes the keyboard focus while tapping, so Space only taps
  hb::Ref<hb::Button> useButton, againButton, cancelButton;  // Use only with a suggestion, Again once done
  hb::Ref<SoundSettings> sound;
  std::function<void(int ms)> onUse;  // the offset chosen with "Use"

  void Open();   // starts the metronome from its first click (again, when it is open)
  void Close();  // stops it; nothing is stored
  void Use();    // hands the suggestion to onUse, then closes
  bool IsOpen() const;

  Phase CurrentPhase() const { return phase_; }
  const std::vector<double>& Taps() const { return taps_; }
  std::optional<int> Suggestion() const { return suggestion_; }

  void Update() override;
  void OnDisable() override;

 private:
  double HeardSeconds() const;  // the metronome's position as heard now
  bool TappedThisFrame() const;
  void Finish();
  void ShowStatus();

  std::shared_ptr<hb::AudioClip> clip_;
  std::vector<double> taps_;
  std::optional<int> suggestion_;
  Phase phase_ = Phase::Done;
  bool holding_ = false;
};
