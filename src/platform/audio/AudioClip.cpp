/*
 * Builds clips from finished samples or from MIDI bytes that a worker thread renders. The factory
 * fixes the buffer's size and address before anyone else sees the clip; the worker then fills it
 * front to back and publishes its progress through `ready_`. That release store pairs with the
 * acquire load in ReadyFrames(), so readers take no lock. The mutex and condition variable only
 * carry the end of rendering and its error.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

#include "platform/audio/MidiTiming.h"
#include "platform/internal/MidiSynth.h"
#include "platform/io/Log.h"
#include "platform/io/Text.h"

namespace hb {

namespace {

double ThreadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9;
}

// Small enough that the first sound is ready a moment after loading, large enough that
// publishing each block costs nothing.
constexpr int kRenderBlockFrames = 2048;

}  // namespace

std::shared_ptr<AudioClip> AudioClip::FromPcm(std::string name, std::vector<float> interleavedStereo, int sampleRate) {
  std::shared_ptr<AudioClip> clip(new AudioClip());
  clip->name_ = std::move(name);
  clip->sampleRate_ = sampleRate;
  // Integer division drops an unpaired last sample: 5 floats make 2 frames, and the resize below
  // trims the buffer to 4. A rate of zero or less leaves no frames at all.
  clip->frames_ = sampleRate > 0 ? static_cast<std::int64_t>(interleavedStereo.size() / kChannels) : 0;
  clip->length_ = sampleRate > 0 ? static_cast<double>(clip->frames_) / sampleRate : 0;
  clip->pcm_ = std::move(interleavedStereo);
  clip->pcm_.resize(static_cast<std::size_t>(clip->frames_) * kChannels);
  clip->samples_ = clip->pcm_.data();
  clip->ready_.store(clip->frames_, std::memory_order_release);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromMidi(std::string name, std::span<const std::uint8_t> midi,
                                               const MidiRenderSettings* synth, std::string* error) {
  std::optional<MidiTiming> timing = ReadMidiTiming(midi, error);
  if (!timing) return nullptr;
  // Written as a negated <= so that a NaN duration is refused as well.
  if (!(timing->durationSeconds <= kMaxMidiSeconds)) {
    if (error)
      *error = "the file lasts " + ToText(timing->durationSeconds) + " s, longer than the " + ToText(kMaxMidiSeconds) +
               " s a clip takes";
    return nullptr;
  }

  std::shared_ptr<AudioClip> clip(new AudioClip());
  clip->name_ = std::move(name);
  clip->isMidi_ = true;
  clip->length_ = timing->durationSeconds;
  // `renderEnded_` is still true here, so waiting on a clip without samples returns at once.
  if (synth == nullptr || synth->sampleRate <= 0) return clip;

  clip->sampleRate_ = synth->sampleRate;
  // Rounded up to keep a partial last frame: 0.50001 s at 44100 Hz is 22050.441, hence 22051
  // frames.
  clip->frames_ = static_cast<std::int64_t>(std::ceil(clip->length_ * synth->sampleRate));
  clip->rendered_ = std::make_unique_for_overwrite<float[]>(static_cast<std::size_t>(clip->frames_) * kChannels);
  clip->samples_ = clip->rendered_.get();
  // Must come before the thread starts: set afterwards, it could overwrite the worker's own true
  // and leave waiters to time out.
  clip->renderEnded_ = false;
  // The worker holds a plain pointer because a shared one would keep the clip alive until
  // rendering finished, so dropping the clip could not cancel it. The MIDI bytes are copied, as
  // the caller's span may end before the worker reads it.
  clip->worker_ =
      std::jthread([raw = clip.get(), settings = *synth, bytes = std::vector<std::uint8_t>(midi.begin(), midi.end())](
                       const std::stop_token& stop) mutable { raw->RenderMidi(stop, settings, std::move(bytes)); });
  return clip;
}

AudioClip::~AudioClip() = default;  // the worker is asked to stop and joined first

void AudioClip::RenderMidi(const std::stop_token& stop, const MidiRenderSettings& settings,
                           std::vector<std::uint8_t> midi) {
  double cpuStart = ThreadCpuSeconds();
  std::string error;
  std::unique_ptr<MidiSynth> synth = MidiSynth::Open(settings.soundFontPath, settings.sampleRate, midi, error);
  if (synth) {
    // The file's length ends the clip: notes still sounding at the last event are cut there, so
    // the clip's samples and its length agree.
    for (std::int64_t done = 0; done < frames_ && !stop.stop_requested();) {
      // The last block may be short: 5000 frames render as 2048, 2048 and 904.
      int count = static_cast<int>(std::min<std::int64_t>(kRenderBlockFrames, frames_ - done));
      float* block = rendered_.get() + done * kChannels;
      synth->Render(block, count);
      if (settings.gain != 1)
        for (float* sample = block; sample < block + count * kChannels; ++sample) *sample *= settings.gain;
      done += count;
      // Published only after the gain is applied, so a frame below `ready_` never changes again.
      ready_.store(done, std::memory_order_release);
    }
  } else {
    Log::Warning("AudioClip '" + name_ + "' plays silent: " + error);
  }
  renderCpuSeconds_.store(ThreadCpuSeconds() - cpuStart);
  // Reached on success, failure and cancellation alike. The CPU time is stored first, so whoever
  // this wakes can read it.
  EndRendering(std::move(error));
}

void AudioClip::EndRendering(std::string error) {
  std::lock_guard lock(doneMutex_);
  renderEnded_ = true;
  renderError_ = std::move(error);
  doneChanged_.notify_all();
}

bool AudioClip::WaitUntilRendered(double timeoutSeconds) const {
  std::unique_lock lock(doneMutex_);
  return doneChanged_.wait_for(lock, std::chrono::duration<double>(timeoutSeconds), [&] { return renderEnded_; });
}

std::string AudioClip::RenderError() const {
  std::lock_guard lock(doneMutex_);
  return renderError_;
}

}  // namespace hb
