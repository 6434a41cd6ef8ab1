// The reader against libsmf, an independent MIDI reader, on generated valid multi-track files:
// every note event must agree in track, tick, channel, kind, note number and velocity.
#include <random>
#include <tuple>

#include <gtest/gtest.h>
#include <smf.h>

#include "MidiTrack.h"
#include "TestBytes.h"
#include "content/BinaryContentFile.h"

namespace {

using namespace Velvora::Synth::BinaryContent;
using hb::test::Bytes;
using hb::tools::MidiTrack;

// One note event in the form both readers are reduced to. The tick counts from the start of the
// track, not from the previous event, and the defaulted comparison demands equality in each field.
struct NoteEvent {
  int track;
  std::uint64_t tick;
  int channel;
  bool on;
  int note, velocity;
  bool operator==(const NoteEvent&) const = default;
};

// GoogleTest finds this operator through the type's namespace and uses it to print both events
// when a comparison fails.
std::ostream& operator<<(std::ostream& out, const NoteEvent& e) {
  return out << "track " << e.track << " tick " << e.tick << " ch " << e.channel << (e.on ? " on " : " off ") << e.note
             << " vel " << e.velocity;
}

// A valid Standard MIDI File with every kind of event, running status wherever the status
// repeats, and deltas of one to four bytes.
Bytes RandomFile(std::mt19937& rng) {
  // Both bounds are inclusive. The distribution draws int because the standard does not allow it
  // for 8-bit types, hence the cast in u8. Standard libraries may map the same generator output to
  // different values, so a seed identifies a file only within one toolchain.
  auto roll = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
  auto u8 = [&](int low, int high) { return static_cast<std::uint8_t>(roll(low, high)); };
  std::vector<MidiTrack> tracks;
  const int trackCount = roll(2, 8);
  for (int t = 0; t < trackCount; ++t) {
    MidiTrack track(true);
    const int events = roll(0, 300);
    for (int i = 0; i < events; ++i) {
      const int size = roll(0, 99);
      // Of 100 equally likely sizes, 40 give a delta of zero, 40 a short one, 17 a longer one and
      // 3 a very long one. The many zeros put events on the same tick, where the readers must also
      // agree on order.
      const auto delta = static_cast<std::uint32_t>(size < 40   ? 0
                                                    : size < 80 ? roll(1, 500)
                                                    : size < 97 ? roll(501, 20000)
                                                                : roll(20001, 2000000));
      const std::uint8_t channel = u8(0, 2);  // few channels, so statuses repeat
      const int kind = roll(0, 99);
      // Note events take 58 of 100 kinds: 35 sounding note-ons, 15 note-offs and 8 note-ons with
      // velocity 0. They are not paired, which is fine here because single events are compared,
      // not whole notes. The other kinds interrupt running status or must be skipped at the right
      // length.
      if (kind < 35)
        track.NoteOn(delta, channel, u8(0, 127), u8(1, 127));
      else if (kind < 50)
        track.NoteOff(delta, channel, u8(0, 127), u8(0, 127));
      else if (kind < 58)
        track.NoteOn(delta, channel, u8(0, 127), 0);
      else if (kind < 63)
        track.Channel(delta, 0xB0 | channel, {u8(0, 127), u8(0, 127)});
      else if (kind < 66)
        track.Channel(delta, 0xC0 | u8(0, 15), {u8(0, 127)});
      else if (kind < 68)
        track.Channel(delta, 0xD0 | channel, {u8(0, 127)});
      else if (kind < 70)
        track.Channel(delta, 0xA0 | channel, {u8(0, 127), u8(0, 127)});
      else if (kind < 74)
        track.Channel(delta, 0xE0 | channel, {u8(0, 127), u8(0, 127)});
      else if (kind < 82) {
        std::string text(static_cast<std::size_t>(roll(0, 60)), ' ');
        for (char& c : text) c = static_cast<char>(roll(0x20, 0x7E));
        track.Text(delta, u8(1, 7), text);
      } else if (kind < 86)
        track.Tempo(delta, static_cast<std::uint32_t>(roll(1, 0xFFFFFF)));
      else if (kind < 88)
        track.Meta(delta, 0x58, {u8(1, 12), u8(0, 4), 24, 8});
      else if (kind < 90)
        track.Meta(delta, 0x59, {u8(0, 14), u8(0, 1)});
      else {
        // Data bytes stay below 0x80, since a set high bit would mark a status byte inside the
        // message.
        Bytes data(static_cast<std::size_t>(roll(0, 30)));
        for (auto& b : data) b = u8(0, 127);
        track.Sysex(delta, data);
      }
    }
    // End returns a reference to the local track, so the vector stores a copy. A track with no
    // events still gets its end marker.
    tracks.push_back(track.End(static_cast<std::uint32_t>(roll(0, 100))));
  }
  // A division up to 960 keeps the top bit of the word clear, which makes it ticks per quarter
  // note and not an SMPTE frame rate.
  return hb::tools::MidiFile(1, static_cast<std::uint16_t>(roll(24, 960)), tracks);
}

std::vector<NoteEvent> OurNotes(const Bytes& bytes) {
  using Kind = BinaryContentHelper::MidiChannelEvent;
  const BinaryContentFile file(bytes);
  std::vector<NoteEvent> notes;
  // Notes are gathered track by track in the reader's own order, without sorting, so a difference
  // in order shows up as a mismatch. The values are copied, so the result does not depend on the
  // file object, which ends with this function.
  for (std::size_t t = 0; t < file.tracks.size(); ++t)
    for (const BinaryContentEvent* e : file.tracks[t].midiEvents)
      if (e->midiChannelEvent == Kind::Note_On || e->midiChannelEvent == Kind::Note_Off)
        notes.push_back({static_cast<int>(t), e->deltaTimeFromStart, e->channel, e->midiChannelEvent == Kind::Note_On,
                         e->parameter1, e->parameter2});
  return notes;
}

// Sets trackCount only when libsmf accepts the file. Otherwise it records a failure and returns no
// notes, and the caller's initial 0 stands.
std::vector<NoteEvent> LibsmfNotes(const Bytes& bytes, int& trackCount) {
  smf_t* smf = smf_load_from_memory(bytes.data(), static_cast<int>(bytes.size()));
  if (smf == nullptr) {
    ADD_FAILURE() << "libsmf rejected the file";
    return {};
  }
  std::vector<NoteEvent> notes;
  trackCount = smf->number_of_tracks;
  // libsmf numbers tracks and events from 1, while NoteEvent counts tracks from 0, hence the t - 1
  // below.
  for (int t = 1; t <= smf->number_of_tracks; ++t) {
    smf_track_t* track = smf_get_track_by_number(smf, t);
    for (int i = 1; i <= track->number_of_events; ++i) {
      const smf_event_t* e = smf_track_get_event_by_number(track, i);
      const int kind = e->midi_buffer[0] & 0xF0;
      // First bytes from 0xF0 up are system or meta events and carry no channel. Of the rest, only
      // the high nibbles 8 and 9 are notes.
      if (e->midi_buffer[0] >= 0xF0 || (kind != 0x80 && kind != 0x90)) continue;
      const int velocity = e->midi_buffer[2];
      // A note-on with velocity 0 is recorded as a note-off: the bytes 90 48 00 become channel 0,
      // off, note 72, velocity 0. The reader under test must classify it the same way to match.
      notes.push_back({t - 1, static_cast<std::uint64_t>(e->time_pulses), e->midi_buffer[0] & 0x0F,
                       kind == 0x90 && velocity != 0, e->midi_buffer[1], velocity});
    }
  }
  // This frees the tracks and events as well, so the notes had to be copied out first.
  smf_delete(smf);
  return notes;
}

void ExpectSameNotes(const Bytes& bytes, const std::string& name) {
  int theirTrackCount = 0;
  const std::vector<NoteEvent> theirs = LibsmfNotes(bytes, theirTrackCount);
  const std::vector<NoteEvent> ours = OurNotes(bytes);
  // Comparing track counts catches a lost or extra track that has no notes and so would leave the
  // lists equal.
  EXPECT_EQ(static_cast<int>(BinaryContentFile(bytes).tracks.size()), theirTrackCount) << name;
  ASSERT_EQ(ours.size(), theirs.size()) << name;
  // Stops at the first difference, because one missing event would shift all later ones and flood
  // the output.
  for (std::size_t i = 0; i < ours.size(); ++i) ASSERT_EQ(ours[i], theirs[i]) << name << ", note event " << i;
}

TEST(LibsmfDifferential, EveryNoteEventAgreesOnGeneratedFiles) {
  // libsmf reports valid files' minor quirks on the glib log; they are not this test's business.
  g_log_set_default_handler([](const gchar*, GLogLevelFlags, const gchar*, gpointer) {}, nullptr);
  std::size_t noteEvents = 0;
  for (unsigned seed = 1; seed <= 150; ++seed) {
    std::mt19937 rng(seed);
    const Bytes bytes = RandomFile(rng);
    ExpectSameNotes(bytes, "seed " + std::to_string(seed));
    // A fatal assertion returns only from the helper it is in, so the loop has to ask before going
    // on to the next seed.
    if (HasFatalFailure()) return;
    noteEvents += OurNotes(bytes).size();
  }
  // Guards against passing on nearly empty files. With about 5 tracks of 150 events, 58 percent of
  // them notes, 150 seeds should give roughly 65,000.
  EXPECT_GT(noteEvents, 10000u) << "the generator should make plenty of note events";
  ExpectSameNotes(hb::test::ReadBytes(HB_SOURCE_DIR "/assets/songs/Content_Sample.mid"), "the sample song");
}

}  // namespace
