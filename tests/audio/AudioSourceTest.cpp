// Audio sources on the headless (null) device: time is frame time × pitch, and the playback verbs
// behave as a player of records would.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "audio/AudioTestSupport.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Engine.h"
#include "platform/scene/HeadlessBackend.h"

namespace {

// Drives audio sources on an engine whose headless backend advances by a fixed step, so playback
// times can be worked out by hand and compared closely. The rig owns one engine and one source in
// its active scene, and a test moves time only by asking for frames. The tests cover the clock,
// the playback verbs, clip changes, activation and the mixer's pitch shift. Most build a fresh
// rig, so no time carries over from one to the next.
struct Rig {
  explicit Rig(double frameDelta = 1.0 / 60.0)
      : engine([&] {
          hb::EngineConfig config;
          config.backend = std::make_unique<hb::HeadlessBackend>(frameDelta);
          return config;
        }()),
        source(engine.ActiveScene().CreateObject("music").AddComponent<hb::AudioSource>()) {}
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame();
  }
  // Must stay declared before the source: members are initialised in this order, and the source is
  // created inside this engine.
  hb::Engine engine;
  hb::AudioSource& source;
};

TEST(NullAudioDevice, TimeIsFramesTimesDeltaTimesPitch) {
  struct Case {
    double delta;
    float pitch;
    int frames;
  };
  // The expected times are 1, 2.25, 1.125 and 0.14 seconds, all well short of the ten-second clip,
  // so its end never interferes.
  for (Case c : {Case{1.0 / 60, 1.0f, 60}, Case{1.0 / 60, 1.5f, 90}, Case{1.0 / 30, 0.75f, 45}, Case{0.01, 2.0f, 7}}) {
    Rig rig(c.delta);
    rig.source.Clip(hb::test::ConstantClip(10));
    rig.source.Pitch(c.pitch);
    rig.source.Play();
    rig.Frames(c.frames);
    EXPECT_NEAR(rig.source.Time(), c.frames * c.delta * c.pitch, 1e-6) << "pitch " << c.pitch;
    hb::PlaybackPosition at = rig.source.Position();
    EXPECT_NEAR(at.seconds, rig.source.Time(), 1e-9);
    EXPECT_EQ(at.rate, c.pitch);
  }
}

// Reads the song position the way game code does, from Update.
class SongReader : public hb::Component {
 public:
  // Keeps a reference, so the source must outlive this component.
  explicit SongReader(hb::AudioSource& source) : source_(source) {}
  void Update() override { seen.push_back(source_.Time()); }
  std::vector<double> seen;

 private:
  hb::AudioSource& source_;
};

// The first Update must already see 1/60 and not 0, which means that the source's clock moves
// before components update within a frame.
TEST(NullAudioDevice, UpdateSeesThisFramesSongPosition) {
  Rig rig;
  auto& reader = rig.source.GetGameObject().AddComponent<SongReader>(rig.source);
  rig.source.Clip(hb::test::ConstantClip(10));
  rig.source.Play();
  rig.Frames(3);
  ASSERT_EQ(reader.seen.size(), 3u);
  for (int frame = 1; frame <= 3; ++frame) EXPECT_NEAR(reader.seen[frame - 1], frame / 60.0, 1e-6);
}

TEST(NullAudioDevice, TimeDoesNotFollowTheTimeScale) {
  Rig rig;
  rig.source.Clip(hb::test::ConstantClip(10));
  // If the scale applied, the 60 frames below would give 0.25 seconds instead of 1.
  rig.engine.Clock().SetTimeScale(0.25f);
  rig.source.Play();
  rig.Frames(60);
  EXPECT_NEAR(rig.source.Time(), 1.0, 1e-6);
}

// Walks one source through its states in sequence, so each expected time builds on the one before:
// 1.0 held, 1.5 after resuming, 2.0 after pausing and playing, then 0.1 after a restart.
TEST(AudioSource, PauseHoldsUnPauseResumesStopRewinds) {
  Rig rig;
  rig.source.Clip(hb::test::ConstantClip(10));
  EXPECT_FALSE(rig.source.PlayOnAwake());
  rig.source.UnPause();  // nothing to resume
  rig.Frames(6);
  EXPECT_FALSE(rig.source.IsPlaying());
  EXPECT_EQ(rig.source.Time(), 0);

  rig.source.Play();
  rig.Frames(60);
  rig.source.Pause();
  EXPECT_FALSE(rig.source.IsPlaying());
  rig.Frames(60);
  EXPECT_NEAR(rig.source.Time(), 1.0, 1e-6) << "paused time moved";

  rig.source.UnPause();
  EXPECT_TRUE(rig.source.IsPlaying());
  rig.Frames(30);
  EXPECT_NEAR(rig.source.Time(), 1.5, 1e-6);

  rig.source.Pause();
  rig.source.Play();  // resumes from the held time
  rig.Frames(30);
  EXPECT_NEAR(rig.source.Time(), 2.0, 1e-6);

  // Play has two meanings: from a pause it continues, but on a playing source it rewinds. Six
  // frames therefore give 0.1 and not 2.1.
  rig.source.Play();  // playing: starts over
  rig.Frames(6);
  EXPECT_NEAR(rig.source.Time(), 0.1, 1e-6);

  rig.source.Stop();
  EXPECT_FALSE(rig.source.IsPlaying());
  EXPECT_EQ(rig.source.Time(), 0);
  rig.source.UnPause();  // a stopped source is not paused
  rig.Frames(6);
  EXPECT_FALSE(rig.source.IsPlaying());
  EXPECT_EQ(rig.source.Time(), 0);
}

TEST(AudioSource, EndOfClipStopsAndRewindsUnlessLooping) {
  Rig rig;
  rig.source.Clip(hb::test::ConstantClip(0.5));
  rig.source.Play();
  // Half a second is 30 frames. After 29 the time is about 0.483 and the source still plays; the
  // next frame reaches the end.
  rig.Frames(29);
  EXPECT_TRUE(rig.source.IsPlaying());
  rig.Frames(1);
  EXPECT_FALSE(rig.source.IsPlaying());
  EXPECT_EQ(rig.source.Time(), 0);

  rig.source.Loop(true);
  rig.source.Play();
  // Looping, 36 frames are 0.6 seconds, which wraps past the 0.5-second clip to 0.1.
  rig.Frames(36);
  EXPECT_TRUE(rig.source.IsPlaying());
  EXPECT_NEAR(rig.source.Time(), 0.1, 1e-6);
}

TEST(AudioSource, SettingTheTimeClampsToTheClipAndPlaysOnFromThere) {
  struct Case {
    double set;
    double expected;
  };
  // Below zero goes to the start and 99 to the clip's length. Setting exactly 4 stays at the end
  // and does not wrap to 0.
  for (Case c : {Case{-3, 0}, Case{2.5, 2.5}, Case{4, 4}, Case{99, 4}}) {
    Rig rig;
    rig.source.Clip(hb::test::ConstantClip(4));
    rig.source.Time(c.set);
    EXPECT_NEAR(rig.source.Time(), c.expected, 1e-6) << "set " << c.set;
  }
  Rig rig;
  rig.source.Clip(hb::test::ConstantClip(4));
  rig.source.Time(1.25);
  rig.source.Play();
  rig.Frames(15);
  EXPECT_NEAR(rig.source.Time(), 1.5, 1e-6);
  // Seeking does not interrupt playback: 30 more frames carry it from 3 to 3.5.
  rig.source.Time(3);  // while playing
  rig.Frames(30);
  EXPECT_NEAR(rig.source.Time(), 3.5, 1e-6);
}

TEST(AudioSource, ANewClipRewindsTheSameClipKeepsItsPlace) {
  Rig rig;
  auto song = hb::test::ConstantClip(4);
  rig.source.Clip(song);
  rig.source.Play();
  rig.Frames(60);
  rig.source.Pause();
  // Assigning the clip it already has keeps the held second, so six more frames reach 1.1.
  rig.source.Clip(song);
  rig.source.Play();
  rig.Frames(6);
  EXPECT_NEAR(rig.source.Time(), 1.1, 1e-6);

  // Equal length and content do not count as the same clip; a separate clip object stops and
  // rewinds the source.
  rig.source.Clip(hb::test::ConstantClip(4));
  EXPECT_FALSE(rig.source.IsPlaying());
  EXPECT_EQ(rig.source.Time(), 0);
}

TEST(AudioSource, DeactivatingPausesAndReactivatingResumes) {
  Rig rig;
  rig.source.Clip(hb::test::ConstantClip(4));
  rig.source.Play();
  rig.Frames(30);
  rig.source.GetGameObject().SetActive(false);
  // These 30 frames must not count: half a second before and half a second after give 1.0, not
  // 1.5.
  rig.Frames(30);
  EXPECT_FALSE(rig.source.IsPlaying());
  rig.source.GetGameObject().SetActive(true);
  rig.Frames(30);
  EXPECT_TRUE(rig.source.IsPlaying());
  EXPECT_NEAR(rig.source.Time(), 1.0, 1e-6);
}

TEST(AudioSource, PlayOnAwakeStartsWhenTheObjectWakes) {
  hb::Engine engine;
  hb::GameObject& object = engine.ActiveScene().CreateObject("preview");
  // Made inactive before the source is added, so the clip and the flag are in place by the time
  // the object wakes.
  object.SetActive(false);
  auto& source = object.AddComponent<hb::AudioSource>();
  source.Clip(hb::test::ConstantClip(4));
  source.PlayOnAwake(true);
  EXPECT_FALSE(source.IsPlaying());
  object.SetActive(true);
  // No frame has run, so playback has to start within the activation itself.
  EXPECT_TRUE(source.IsPlaying());
}

// The game speeds a song up with the source's pitch and keeps its key with the group's pitch
// shift; the shift must not touch the clock.
TEST(AudioMixer, ExposedPitchShiftChangesTheSoundNotTheClock) {
  auto mixer = hb::AudioMixer::Create("Music");
  hb::AudioMixerGroup& group = mixer->AddGroup("PitchBend");
  mixer->ExposePitchShift("pitchBend", group);
  float value = 0;
  EXPECT_TRUE(mixer->GetFloat("pitchBend", value));
  // An exposed shift starts at 1, which leaves the key unchanged.
  EXPECT_EQ(value, 1.0f);
  EXPECT_TRUE(mixer->SetFloat("pitchBend", 0.8f));
  EXPECT_TRUE(mixer->GetFloat("pitchBend", value));
  EXPECT_EQ(value, 0.8f);
  EXPECT_EQ(group.PitchShift(), 0.8f);
  // A name that was never exposed is refused for both writing and reading.
  EXPECT_FALSE(mixer->SetFloat("volume", 1));
  EXPECT_FALSE(mixer->GetFloat("volume", value));
  EXPECT_EQ(mixer->FindGroup("PitchBend"), &group);
  EXPECT_EQ(mixer->FindGroup("Other"), nullptr);

  Rig rig;
  rig.source.Clip(hb::test::ConstantClip(10));
  rig.source.OutputAudioMixerGroup(mixer->Share(group));
  // The group's shift of 0.8 is 1/1.25, so it cancels the key change of this pitch. The clock
  // still follows the pitch alone: 60 frames give 1.25 seconds, not 1.
  rig.source.Pitch(1.25f);
  rig.source.Play();
  rig.Frames(60);
  EXPECT_NEAR(rig.source.Time(), 1.25, 1e-6);
}

}  // namespace
