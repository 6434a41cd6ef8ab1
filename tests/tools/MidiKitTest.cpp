// The MIDI kit's two layers, read back by FluidSynth (the synthesiser of the songs' music), the
// engine's MIDI timing reader, libsmf and the game's content reader.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <fluidsynth.h>
#include <gtest/gtest.h>
#include <smf.h>

#include "MidiFileWriter.h"
#include "MidiTrack.h"
#include "content/BinaryContentFile.h"
#include "platform/audio/MidiTiming.h"

namespace {

using hb::tools::Bytes;
using hb::tools::MidiFile;
using hb::tools::MidiFileWriter;
using hb::tools::MidiTrack;
using Velvora::Synth::BinaryContent::BinaryContentFile;
using Kind = Velvora::Synth::BinaryContent::BinaryContentHelper::MidiChannelEvent;

struct SmfDelete {
  void operator()(smf_t* smf) const { smf_delete(smf); }
};

// One line per event of the first track as libsmf reads it: tick, then the text of a text meta
// event, "sysex N" (N data bytes between F0 and F7), or the event's bytes in hex.
std::vector<std::string> LibsmfEvents(const Bytes& file) {
  std::unique_ptr<smf_t, SmfDelete> smf(smf_load_from_memory(file.data(), static_cast<int>(file.size())));
  if (!smf) return {"rejected"};
  std::vector<std::string> lines;
  const smf_track_t* track = smf_get_track_by_number(smf.get(), 1);
  for (int i = 1; i <= track->number_of_events; ++i) {
    const smf_event_t* e = smf_track_get_event_by_number(track, i);
    std::string line = std::to_string(e->time_pulses) + " ";
    if (e->midi_buffer[0] == 0xFF && e->midi_buffer[1] >= 0x01 && e->midi_buffer[1] <= 0x07) {
      std::unique_ptr<char, decltype(&free)> text(smf_event_extract_text(e), &free);  // none when empty
      if (text) line += text.get();
    } else if (e->midi_buffer[0] == 0xF0) {
      line += "sysex " + std::to_string(e->midi_buffer_length - 2);
    } else {
      static constexpr char digits[] = "0123456789abcdef";
      for (int b = 0; b < e->midi_buffer_length; ++b)
        line += {digits[e->midi_buffer[b] >> 4], digits[e->midi_buffer[b] & 15]};
    }
    lines.push_back(line);
  }
  return lines;
}

// One line per event as FluidSynth's player sends it while a synthesiser (no SoundFont needed)
// renders the file: tick, then "text ...", "sysex", "on N", "off N" or "tempo T".
std::vector<std::string> FluidSynthEvents(const Bytes& file) {
  struct Played {
    fluid_player_t* player;
    std::vector<std::string> lines;
  };
  fluid_settings_t* settings = new_fluid_settings();
  fluid_settings_setstr(settings, "player.timing-source", "sample");  // timed by what is rendered
  fluid_settings_setint(settings, "synth.lock-memory", 0);
  fluid_synth_t* synth = new_fluid_synth(settings);
  fluid_player_t* player = new_fluid_player(synth);
  Played played{player, {}};
  fluid_player_set_playback_callback(
      player,
      [](void* data, fluid_midi_event_t* event) {
        auto& p = *static_cast<Played*>(data);
        std::string line = std::to_string(fluid_player_get_current_tick(p.player)) + " ";
        void* text = nullptr;
        int size = 0;
        const int type = fluid_midi_event_get_type(event);
        if (type == 0x01 && fluid_midi_event_get_text(event, &text, &size) == FLUID_OK)
          line += "text " + std::string(static_cast<const char*>(text));  // FluidSynth adds a NUL
        else if (type == 0xF0)
          line += "sysex";
        else if (type == 0x90)
          line += "on " + std::to_string(fluid_midi_event_get_key(event));
        else if (type == 0x80)
          line += "off " + std::to_string(fluid_midi_event_get_key(event));
        else if (type == 0x51)
          line += "tempo " + std::to_string(fluid_midi_event_get_key(event));  // where it keeps it
        else
          line += "type " + std::to_string(type);
        p.lines.push_back(line);
        return FLUID_OK;
      },
      &played);
  if (fluid_player_add_mem(player, file.data(), file.size()) == FLUID_OK && fluid_player_play(player) == FLUID_OK) {
    std::vector<float> block(2 * 512);
    for (int i = 0; i < 1000 && fluid_player_get_status(player) == FLUID_PLAYER_PLAYING; ++i)
      fluid_synth_write_float(synth, 512, block.data(), 0, 2, block.data(), 1, 2);
  } else {
    played.lines = {"refused"};
  }
  delete_fluid_player(player);
  delete_fluid_synth(synth);
  delete_fluid_settings(settings);
  return played.lines;
}

TEST(MidiTrack, WritesVariableLengthNumbersUpToTheirLimit) {
  struct Row {
    std::uint32_t value;
    Bytes bytes;
  };
  const Row rows[] = {{0, {0x00}},
                      {0x7F, {0x7F}},
                      {0x80, {0x81, 0x00}},
                      {0x3FFF, {0xFF, 0x7F}},
                      {0x4000, {0x81, 0x80, 0x00}},
                      {0x0FFFFFFF, {0xFF, 0xFF, 0xFF, 0x7F}}};
  for (const Row& row : rows) {
    Bytes out;
    hb::tools::AppendVarInt(out, row.value);
    EXPECT_EQ(out, row.bytes) << row.value;
  }
  EXPECT_THROW(MidiTrack().NoteOn(0x10000000, 0, 60), std::invalid_argument) << "no delta needs five bytes";
}

// The length of a meta or system-exclusive event is a variable-length number like a delta time:
// a text of 128 bytes or more takes two or more length bytes. A reader that took the first one as
// the whole length would lose its place, and the events after the text would come out wrong.
// FluidSynth, which plays the songs' music, and the engine's timing reader read lengths as the
// standard says; libsmf and the game's content reader take one byte, so they are asked only about
// lengths of one byte.
TEST(MidiTrack, MetaAndSysexLengthsAboveOneByteAreReadBackWhole) {
  struct Row {
    bool sysex;
    std::size_t size;
    Bytes lengthBytes;  // as written after FF and the type, or after F0
  };
  const Row rows[] = {{false, 0, {0x00}},         {false, 127, {0x7F}},       {false, 128, {0x81, 0x00}},
                      {false, 200, {0x81, 0x48}}, {false, 300, {0x82, 0x2C}}, {false, 16384, {0x81, 0x80, 0x00}},
                      {true, 126, {0x7F}},        {true, 127, {0x81, 0x00}},  {true, 300, {0x82, 0x2D}}};
  for (const Row& row : rows) {
    const std::string what = std::string(row.sysex ? "sysex of " : "text of ") + std::to_string(row.size) + " bytes";
    std::string text(row.size, ' ');
    for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>('a' + i % 26);
    MidiTrack track;
    if (row.sysex)
      track.Sysex(0, Bytes(row.size, 0x11));
    else
      track.Text(0, 0x01, text);
    track.NoteOn(10, 0, 60).NoteOff(20, 0, 60).Tempo(5, 400000).End();
    const Bytes file = MidiFile(1, 480, {track});

    const std::size_t lengthAt = row.sysex ? 2 : 3;  // after the delta and F0, or the delta, FF and the type
    EXPECT_EQ(Bytes(track.data.begin() + lengthAt, track.data.begin() + lengthAt + row.lengthBytes.size()),
              row.lengthBytes)
        << what;

    const std::string first = row.sysex ? "0 sysex" : "0 text " + text;
    EXPECT_EQ(FluidSynthEvents(file), (std::vector<std::string>{first, "10 on 60", "30 off 60", "35 tempo 400000"}))
        << what;

    const std::optional<hb::MidiTiming> timing = hb::ReadMidiTiming(file);
    ASSERT_TRUE(timing) << what;
    EXPECT_EQ(timing->lastTick, 35u) << what;
    ASSERT_EQ(timing->tempos.size(), 1u) << what;
    EXPECT_EQ(timing->tempos[0].tick, 35u) << what;
    EXPECT_EQ(timing->tempos[0].microsecondsPerQuarter, 400000u) << what;

    if (row.sysex || row.size <= 127) {  // the content reader skips a sysex to its F7 whatever its length
      const std::string smfFirst = row.sysex ? "0 sysex " + std::to_string(row.size) : "0 " + text;
      EXPECT_EQ(LibsmfEvents(file),
                (std::vector<std::string>{smfFirst, "10 903c64", "30 803c00", "35 ff5103061a80", "35 ff2f00"}))
          << what;
      const BinaryContentFile content(file);
      const auto& events = content.tracks.at(0).midiEvents;
      ASSERT_GE(events.size(), 3u) << what;
      if (!row.sysex) {
        EXPECT_EQ(events[0]->Text(), text) << what;
      }
      EXPECT_EQ(events[1]->midiChannelEvent, Kind::Note_On) << what;
      EXPECT_EQ(events[1]->deltaTimeFromStart, 10u) << what;
      EXPECT_EQ(events[2]->deltaTimeFromStart, 30u) << what;
    }

    // The file writer writes the same bytes from absolute ticks.
    if (row.sysex) continue;
    MidiFileWriter writer(480);
    const std::size_t t = writer.AddTrack();
    writer.Meta(t, 0, 0x01, text);
    writer.Note(t, 10, 20, 0, 60, 100);
    writer.Tempo(t, 35, 400000);
    EXPECT_EQ(writer.Serialize(), file) << what;
  }
}

TEST(MidiTrack, RunningStatusLeavesOutRepeatedStatusesUntilAMetaOrSysexEvent) {
  const auto build = [](bool runningStatus) {
    MidiTrack track(runningStatus);
    track.NoteOn(0, 0, 60).NoteOn(1, 0, 62).Text(1, 0x06, "m").NoteOn(1, 0, 64).Sysex(1, {0x7E}).NoteOn(1, 0, 65);
    track.NoteOn(1, 1, 66).NoteOn(1, 0, 60, 0).End();
    return track;
  };
  const MidiTrack shortest = build(true);
  EXPECT_EQ(shortest.data, (Bytes{0x00, 0x90, 60,   100,  0x01, 62,   100,            // repeated: no status
                                  0x01, 0xFF, 0x06, 0x01, 'm',  0x01, 0x90, 64, 100,  // after a meta: again
                                  0x01, 0xF0, 0x02, 0x7E, 0xF7, 0x01, 0x90, 65, 100,  // after a sysex: again
                                  0x01, 0x91, 66,   100,  0x01, 0x90, 60,   0,        // another channel
                                  0x00, 0xFF, 0x2F, 0x00}));
  EXPECT_EQ(LibsmfEvents(MidiFile(0, 96, {shortest})), LibsmfEvents(MidiFile(0, 96, {build(false)})));
}

TEST(MidiFileWriter, OrdersOneTicksEventsAndEndsEachTrackAtItsLastEvent) {
  const auto build = [](hb::tools::MidiFileOptions options) {
    MidiFileWriter writer(96, options);
    const std::size_t t = writer.AddTrack();
    writer.Note(t, 100, 50, 0, 60, 80);  // struck again where the first one ends
    writer.Channel(t, 100, 0xC0, {5});
    writer.Note(t, 0, 100, 0, 60, 90);
    writer.Meta(t, 100, 0x06, "mark");
    writer.AddTrack();  // empty: just its end
    return writer.Serialize();
  };
  const Bytes header = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 2, 0, 96};
  const Bytes empty = {'M', 'T', 'r', 'k', 0, 0, 0, 4, 0x00, 0xFF, 0x2F, 0x00};
  const auto file = [&](const Bytes& track) {
    Bytes out = header;
    out.insert(out.end(), {'M', 'T', 'r', 'k', 0, 0, 0, static_cast<std::uint8_t>(track.size())});
    out.insert(out.end(), track.begin(), track.end());
    out.insert(out.end(), empty.begin(), empty.end());
    return out;
  };
  // At tick 100: the meta, the note-off, the program change, then the note-on.
  EXPECT_EQ(build({}), file({0x00, 0x90, 60, 90,   0x64, 0xFF, 0x06, 0x04, 'm',  'a', 'r', 'k',  0x00, 0x80, 60,  0,
                             0x00, 0xC0, 5,  0x00, 0x90, 60,   80,   0x32, 0x80, 60,  0,   0x00, 0xFF, 0x2F, 0x00}));
  EXPECT_EQ(build({.runningStatus = true, .zeroVelocityNoteOffs = true}),
            file({0x00, 0x90, 60,   90, 0x64, 0xFF, 0x06, 0x04, 'm',  'a', 'r', 'k',  0x00, 0x90, 60,
                  0,    0x00, 0xC0, 5,  0x00, 0x90, 60,   80,   0x32, 60,  0,   0x00, 0xFF, 0x2F, 0x00}));
}

}  // namespace
