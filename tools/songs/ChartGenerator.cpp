/*
 * Turns a song's MIDI file into five charts, one per difficulty. The constructor does the work: it
 * parses the bytes into tracks of timed notes, sets aside tracks that hold a ready-made chart,
 * picks a melody among the rest, and then copies or generates each chart. Generation runs in
 * stages: candidates from melody and accompaniment, selection by importance and spacing, lanes
 * from pitch, then tap or hold lengths. ContentMidi writes the charts out, and MusicMidi returns
 * the source without its chart tracks.
 */
#include "ChartGenerator.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>

#include <smf.h>

#include "content/NoteRanges.h"
#include "platform/io/Text.h"

namespace hb::tools {

namespace {

using Velvora::Data::kDifficultyNames;
using Velvora::Data::kHighestNotes;
using Velvora::Data::kLongestTapTicks;
using Velvora::Data::kLowestNotes;

// What one difficulty admits. A higher accompanimentStrength lets in weaker places of the bar, and
// 4 lets in every one.
struct Level {
  double gap;                 // seconds between two chart notes, at least
  bool fillsOnly;             // accompaniment only where the melody is silent
  int accompanimentStrength;  // weakest metric place (see Strength) taken from the accompaniment
  int lanes;
};
// Indexed by difficulty number, in the order of kDifficultyNames, like kLowestNotes. Each gap must
// stay longer than kHoldRelease, because Generate subtracts that release from the distance between
// two chart notes in unsigned arithmetic.
constexpr Level kLevels[5] = {
    {0.60, true, 2, 5}, {0.30, true, 3, 5}, {0.20, false, 2, 5}, {0.15, false, 3, 7}, {0.10, false, 4, 5}};

static_assert(ChartGenerator::kTapTicks <= kLongestTapTicks, "a generated tap must read as a tap");

constexpr double kHoldSounding = 0.70;  // a melody note sounding this long is held
constexpr double kHoldMinimum = 0.20;   // a hold cut shorter than this becomes a tap
constexpr double kHoldRelease = 0.05;   // a hold ends this long before the next chart note
constexpr double kSilenceGrace = 0.15;  // a melody note's release still counts as sounding
constexpr int kNeighbourhood = 6;       // chart notes either side that set a note's pitch range

// Times are kept twice: pulses for metric places and for the tap or hold choice in HandWritten,
// seconds for the conversion to content ticks, which run at a tempo of their own.
struct Note {
  int pulse, endPulse;  // source ticks
  double start, end;    // seconds
  int pitch;
  int channel;
};

struct Track {
  std::string name;
  std::vector<Note> notes;
};

// The values given here stand when the file has no usable time signature, so such a file is read
// as 4/4.
struct Music {
  int ppqn = 480;
  int beatsPerBar = 4, beatUnit = 4;
  std::vector<Track> tracks;  // in file order
};

struct SmfDelete {
  void operator()(smf_t* smf) const { smf_delete(smf); }
};

std::uint32_t Ticks(double seconds) {
  return static_cast<std::uint32_t>(std::lround(std::max(0.0, seconds) * ChartGenerator::kTicksPerSecond));
}

// A gap of 0.30 s is 288 ticks, so 289 are asked for.
std::uint32_t GapTicks(double seconds) {
  // One tick of margin, so the game's single-precision times still lie the full gap apart.
  return static_cast<std::uint32_t>(std::ceil(seconds * ChartGenerator::kTicksPerSecond)) + 1;
}

// The first tick a chart note may start at. At the content's one tempo a tick is 1/960 s, so the
// game reads tick 1920 as exactly 2 s.
std::uint32_t LeadInTicks() { return Ticks(ChartGenerator::kLeadInSeconds); }

// The caller must make sure that four bytes exist at `at`. The bytes are widened before the shift
// because a plain int could not hold a first byte of 0x80 or more shifted by 24.
std::uint32_t Word(const Bytes& bytes, std::size_t at) {
  return (std::uint32_t(bytes[at]) << 24) | (std::uint32_t(bytes[at + 1]) << 16) | (std::uint32_t(bytes[at + 2]) << 8) |
         bytes[at + 3];
}

// The chunk structure, checked before libsmf sees the bytes: its error paths are noisy, and
// leak on a broken header.
void CheckChunks(const Bytes& bytes) {
  const auto fail = [](const std::string& why) { throw ChartError("not a readable Standard MIDI File: " + why); };
  if (bytes.size() < 14 || !std::equal(bytes.begin(), bytes.begin() + 4, "MThd")) fail("it does not start with MThd");
  // With the length fixed at 6 the first chunk after the header starts at byte 14, which the loop
  // below and the size check above rely on.
  if (Word(bytes, 4) != 6) fail("its header is not 6 bytes long");
  std::size_t tracks = 0;
  for (std::size_t at = 14; at < bytes.size();) {
    // The first test guarantees the eight bytes that Word reads in the second. Subtracting from
    // the size, rather than adding the length to `at`, keeps a huge length from wrapping round.
    if (bytes.size() - at < 8 || bytes.size() - at - 8 < Word(bytes, at + 4))
      fail("a chunk runs past the end of the file");
    // Chunks of another type are stepped over without being counted.
    tracks += std::equal(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                         bytes.begin() + static_cast<std::ptrdiff_t>(at + 4), "MTrk");
    at += 8 + Word(bytes, at + 4);
  }
  if (tracks != ((std::size_t(bytes[10]) << 8) | bytes[11])) fail("its track count does not match its tracks");
}

Music ReadMusic(const Bytes& bytes) {
  if (bytes.empty()) throw ChartError("the MIDI file is empty");
  CheckChunks(bytes);
  std::unique_ptr<smf_t, SmfDelete> smf(smf_load_from_memory(bytes.data(), static_cast<int>(bytes.size())));
  if (!smf) throw ChartError("not a readable Standard MIDI File");
  if (smf->ppqn <= 0) throw ChartError("the file is timed in frames per second; it needs ticks per quarter note");
  Music music;
  music.ppqn = smf->ppqn;
  bool timeFound = false;
  // libsmf numbers tracks and events from 1, while music.tracks counts from 0. One Track is stored
  // per pass, even for a track without notes, so that an index into music.tracks is also the
  // position of the track in the file; MusicMidi depends on this.
  for (int t = 1; t <= smf->number_of_tracks; ++t) {
    const smf_track_t* source = smf_get_track_by_number(smf.get(), t);
    Track track;
    // The same pitch may start again before it is released, so each key holds a queue. The oldest
    // onset is released first: starts at 0 and 240 with releases at 300 and 480 give the notes
    // 0-300 and 240-480.
    std::map<std::pair<int, int>, std::deque<Note>> open;  // (channel, pitch) -> sounding notes
    double last = 0;
    int lastPulse = 0;
    for (int e = 1; source && e <= source->number_of_events; ++e) {
      const smf_event_t* event = smf_track_get_event_by_number(source, e);
      if (!event || event->midi_buffer_length < 1) continue;
      const unsigned char* b = event->midi_buffer;
      const int size = event->midi_buffer_length;
      last = std::max(last, event->time_seconds);
      lastPulse = std::max(lastPulse, event->time_pulses);
      if (b[0] == 0xFF && size >= 2) {
        // The length is a variable-length number, seven bits a byte. After the loop `at` stands on
        // its last byte, and then on the first data byte.
        int at = 2, length = 0;  // meta: FF type length(variable) data
        while (at < size && (b[at] & 0x80)) length = (length << 7) | (b[at++] & 0x7F);
        if (at < size) length = (length << 7) | b[at++];
        // A length that claims more than the event holds is cut, so the name and time signature
        // below stay inside the buffer.
        length = std::min(length, size - at);
        if (b[1] == 0x03 && track.name.empty()) track.name.assign(reinterpret_cast<const char*>(b + at), length);
        // The first usable time signature, in track order, holds for the whole piece. The unit is
        // stored as a power of two: data 6, 3 means 6/8. The bound of 4 allows units up to a
        // sixteenth.
        if (b[1] == 0x58 && length >= 2 && !timeFound && b[at + 1] < 5) {
          music.beatsPerBar = std::max<int>(1, b[at]);
          music.beatUnit = 1 << b[at + 1];
          timeFound = true;
        }
        continue;
      }
      const int kind = b[0] & 0xF0, channel = b[0] & 0x0F;
      if ((kind != 0x80 && kind != 0x90) || size < 3) continue;
      const std::pair key{channel, static_cast<int>(b[1])};
      // A note-on with velocity 0 is a release, so it falls through to the branch below. A release
      // with no sounding note is ignored.
      if (kind == 0x90 && b[2] > 0) {
        open[key].push_back(
            {event->time_pulses, event->time_pulses, event->time_seconds, event->time_seconds, b[1], channel});
      } else if (auto found = open.find(key); found != open.end() && !found->second.empty()) {
        Note note = found->second.front();
        found->second.pop_front();
        note.end = event->time_seconds;
        note.endPulse = event->time_pulses;
        track.notes.push_back(note);
      }
    }
    for (auto& [key, notes] : open)
      for (Note note : notes) {  // never released: sounds to the track's end
        note.end = last;
        note.endPulse = lastPulse;
        track.notes.push_back(note);
      }
    // Notes were stored as they ended, so they are put back in the order they start.
    std::sort(track.notes.begin(), track.notes.end(),
              [](const Note& a, const Note& b) { return std::tie(a.pulse, a.pitch) < std::tie(b.pulse, b.pitch); });
    music.tracks.push_back(std::move(track));
  }
  return music;
}

std::string Lower(std::string text) { return hb::AsciiLower(std::move(text)); }

// The difficulty whose chart a track holds, or -1. The name must match exactly, case included,
// unlike the search for "melody" in the constructor.
int ChartOverride(const std::string& trackName) {
  for (int d = 0; d < 5; ++d)
    if (trackName == std::string("Chart ") + kDifficultyNames[d]) return d;
  return -1;
}

// A note that may enter a chart, with its times already in content ticks. `melodySilent` matters
// for accompaniment alone; Select does not look at it for melody notes.
struct Candidate {
  std::uint32_t tick;
  std::uint32_t sounding;  // ticks the note sounds
  int pitch;
  bool melody;
  bool melodySilent;  // no melody note sounds here
  int strength;       // 0 downbeat, 1 half bar, 2 beat, 3 half beat, 4 anything else
};

// Where an onset falls in the bar: 0 downbeat, 1 half bar, 2 beat, 3 half beat (an eighth of a
// compound beat), 4 anything finer. In 3/8, 6/8, 9/8 and 12/8 the beat is a dotted quarter.
int Strength(int pulse, const Music& music) {
  const int unit = std::max(1, music.ppqn * 4 / music.beatUnit);
  const int bar = unit * music.beatsPerBar;
  const bool compound = music.beatUnit == 8 && music.beatsPerBar % 3 == 0;
  const int beat = compound ? 3 * unit : unit;
  const int sub = compound ? unit : beat / 2;
  if (pulse % bar == 0) return 0;
  if ((bar / beat) % 2 == 0 && pulse % (bar / 2) == 0) return 1;
  if (pulse % beat == 0) return 2;
  if (sub > 0 && pulse % sub == 0) return 3;
  return 4;
}

// The top note of each onset, from the given tracks.
std::map<int, Note> Onsets(const Music& music, const std::vector<int>& tracks) {
  std::map<int, Note> onsets;
  for (int t : tracks)
    for (const Note& note : music.tracks[t].notes) {
      if (note.channel == 9) continue;  // drums have no pitch to follow
      auto [at, inserted] = onsets.try_emplace(note.pulse, note);
      // At equal pitch the note found first stays, so the earlier track in the list wins.
      if (!inserted && note.pitch > at->second.pitch) at->second = note;
    }
  return onsets;
}

std::vector<Candidate> Candidates(const Music& music, int melody, const std::vector<int>& accompaniment) {
  const std::map<int, Note> tune = Onsets(music, {melody});
  std::vector<Candidate> candidates;
  candidates.reserve(tune.size());
  for (const auto& [pulse, note] : tune)
    candidates.push_back(
        {Ticks(note.start), Ticks(note.end) - Ticks(note.start), note.pitch, true, false, Strength(pulse, music)});
  for (const auto& [pulse, note] : Onsets(music, accompaniment)) {
    // The melody has precedence where both start on the same pulse.
    if (tune.count(pulse)) continue;
    const auto start = note.start;  // a copy: clang 14 cannot capture a structured binding
    // With a melody note from 2.0 to 2.5 s, an accompaniment note at 2.6 s does not count as a
    // fill, but one at 2.7 s does.
    const bool silent = std::none_of(music.tracks[melody].notes.begin(), music.tracks[melody].notes.end(),
                                     [&](const Note& m) { return m.start <= start && start < m.end + kSilenceGrace; });
    candidates.push_back(
        {Ticks(note.start), Ticks(note.end) - Ticks(note.start), note.pitch, false, silent, Strength(pulse, music)});
  }
  return candidates;
}

// Greedy choice: candidates are tried from most to least important, and each is kept only if it
// lies far enough from those already kept. Melody comes first, then the stronger metric place, the
// longer sound and the earlier tick. `sounding` is swapped between the two sides to sort it in
// descending order.
std::vector<Candidate> Select(std::vector<Candidate> candidates, const Level& level) {
  std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
    return std::make_tuple(!a.melody, a.strength, b.sounding, a.tick) <
           std::make_tuple(!b.melody, b.strength, a.sounding, b.tick);
  });
  const std::uint32_t gap = GapTicks(level.gap);
  std::map<std::uint32_t, Candidate> kept;
  for (const Candidate& c : candidates) {
    if (c.tick < LeadInTicks()) continue;
    if (!c.melody && (c.strength > level.accompanimentStrength || (level.fillsOnly && !c.melodySilent))) continue;
    // Kept notes already lie a gap apart, so checking the nearest one on either side is enough.
    // With a gap of 289 ticks and a note kept at 1920, one at 2160 is dropped and one at 2400
    // passes this side. A second candidate on a kept tick has distance 0 and is dropped too.
    const auto next = kept.lower_bound(c.tick);
    if (next != kept.end() && next->first - c.tick < gap) continue;
    if (next != kept.begin() && c.tick - std::prev(next)->first < gap) continue;
    kept.emplace(c.tick, c);
  }
  std::vector<Candidate> chart;
  chart.reserve(kept.size());
  // The map is ordered by tick, which brings the chart back into time order; Lanes and Generate
  // need that.
  for (const auto& [tick, c] : kept) chart.push_back(c);
  return chart;
}

// Gives each chart note a lane from its pitch relative to its neighbours, then corrects it so the
// lanes follow the tune's direction. It changes the accompaniment pitches in `chart` on the way.
std::vector<int> Lanes(std::vector<Candidate>& chart, int lanes, double melodyMean) {
  // Accompaniment by octaves next to the pitch before it.
  double previous = melodyMean;
  for (Candidate& c : chart) {
    // After a 72, a bass note 50 lies 22 semitones below, which rounds to two octaves, so it
    // becomes 74.
    if (!c.melody) c.pitch += 12 * static_cast<int>(std::lround((previous - c.pitch) / 12.0));
    previous = c.pitch;
  }
  std::vector<int> result;
  const int minimumSpan = lanes + 2;
  for (std::size_t i = 0; i < chart.size(); ++i) {
    const std::size_t from = i >= kNeighbourhood ? i - kNeighbourhood : 0;
    const std::size_t to = std::min(chart.size(), i + kNeighbourhood + 1);
    int low = chart[i].pitch, high = chart[i].pitch;
    for (std::size_t j = from; j < to; ++j) {
      low = std::min(low, chart[j].pitch);
      high = std::max(high, chart[j].pitch);
    }
    double lo = low, hi = high;
    // A narrow passage is widened around its middle, so small steps do not jump across all lanes
    // and equal pitches do not divide by zero. With five lanes and pitches 60 to 62 the range
    // becomes 57.5 to 64.5, which puts 60 on lane 1 and 62 on lane 3.
    if (hi - lo < minimumSpan) {
      const double middle = (lo + hi) / 2;
      lo = middle - minimumSpan / 2.0;
      hi = middle + minimumSpan / 2.0;
    }
    int lane = static_cast<int>(std::lround((chart[i].pitch - lo) / (hi - lo) * (lanes - 1)));
    lane = std::clamp(lane, 0, lanes - 1);
    // The pitch range moves with every note, so scaling alone could send a rising tune downwards.
    // A repeated pitch keeps its lane, and a step moves at least one lane its own way, except at
    // the outermost lane, where it stays.
    if (i > 0) {
      const int step = chart[i].pitch - chart[i - 1].pitch, before = result.back();
      if (step == 0)
        lane = before;
      else if (step > 0 && lane <= before)
        lane = std::min(before + 1, lanes - 1);
      else if (step < 0 && lane >= before)
        lane = std::max(before - 1, 0);
    }
    result.push_back(lane);
  }
  return result;
}

std::vector<ChartNote> Generate(const Music& music, int melody, const std::vector<int>& accompaniment, int difficulty) {
  const Level& level = kLevels[difficulty];
  std::vector<Candidate> chart = Select(Candidates(music, melody, accompaniment), level);
  double mean = 0;
  for (const Note& n : music.tracks[melody].notes) mean += n.pitch;
  // The melody track has at least one note here, since the constructor picks it among tracks with
  // a note outside the drum channel.
  mean /= static_cast<double>(music.tracks[melody].notes.size());
  const std::vector<int> lanes = Lanes(chart, level.lanes, mean);

  std::vector<ChartNote> notes;
  for (std::size_t i = 0; i < chart.size(); ++i) {
    std::uint32_t length = ChartGenerator::kTapTicks;
    if (chart[i].melody && chart[i].sounding >= Ticks(kHoldSounding)) {
      std::uint32_t hold = chart[i].sounding;
      // A melody note of 960 ticks whose successor starts 480 later is held for 480 - 48 = 432.
      // With the successor 200 later, 152 ticks would remain, fewer than the 192 of kHoldMinimum,
      // so it stays a tap.
      if (i + 1 < chart.size()) hold = std::min(hold, chart[i + 1].tick - chart[i].tick - Ticks(kHoldRelease));
      if (hold >= Ticks(kHoldMinimum)) length = hold;
    }
    notes.push_back({chart[i].tick, length, static_cast<std::uint8_t>(kLowestNotes[difficulty] + lanes[i])});
  }
  return notes;
}

// Takes a chart track over as written. Notes outside the difficulty's range or before the lead-in
// are refused with their time, not moved or dropped as in generated charts.
std::vector<ChartNote> HandWritten(const Track& track, int difficulty) {
  std::vector<ChartNote> notes;
  const int low = kLowestNotes[difficulty], high = kHighestNotes[difficulty];
  for (const Note& n : track.notes) {
    if (n.pitch < low || n.pitch > high)
      throw ChartError(track.name + ": note " + std::to_string(n.pitch) + " at " + std::to_string(n.start) +
                       " s lies outside " + std::to_string(low) + "-" + std::to_string(high));
    if (Ticks(n.start) < LeadInTicks())
      throw ChartError(track.name + ": note " + std::to_string(n.pitch) + " at " + std::to_string(n.start) +
                       " s comes before the " + std::to_string(static_cast<int>(ChartGenerator::kLeadInSeconds)) +
                       " s lead-in");
    // Held when longer than the longest tap in the source's ticks, as its author meant it, whatever
    // the tempo.
    const std::uint32_t sounding = Ticks(n.end) - Ticks(n.start);
    const bool held = n.endPulse - n.pulse > static_cast<int>(kLongestTapTicks);
    // At a fast tempo a held note can shrink to a tap's length in content ticks, so it is kept at
    // least one tick above the longest tap. At 240 beats per minute and 480 ticks per quarter, 100
    // source ticks become 50 content ticks, which are raised to 87 when the longest tap is 86.
    const std::uint32_t length = held ? std::max(sounding, kLongestTapTicks + 1) : ChartGenerator::kTapTicks;
    notes.push_back({Ticks(n.start), length, static_cast<std::uint8_t>(n.pitch)});
  }
  return notes;
}

}  // namespace

ChartGenerator::ChartGenerator(std::span<const std::uint8_t> music) : music_(music.begin(), music.end()) {
  const Music parsed = ReadMusic(music_);
  int melody = -1;
  std::vector<int> accompaniment;
  std::array<int, 5> overrides;
  overrides.fill(-1);
  for (int t = 0; t < static_cast<int>(parsed.tracks.size()); ++t) {
    const Track& track = parsed.tracks[t];
    if (const int d = ChartOverride(track.name); d >= 0) {
      // If two tracks carry the same chart name the later one is used, but both are recorded in
      // chartTracks_ and so both leave the music.
      overrides[d] = t;
      chartTracks_.push_back(t);
      continue;
    }
    const bool tuned =
        std::any_of(track.notes.begin(), track.notes.end(), [](const Note& n) { return n.channel != 9; });
    // Tracks that are empty or hold only drums can be neither melody nor accompaniment. This also
    // keeps the mean below from dividing by zero.
    if (!tuned) continue;
    accompaniment.push_back(t);
    if (melody < 0 && Lower(track.name).find("melody") != std::string::npos) melody = t;
  }
  // Without a track named as melody, the one with the highest mean pitch is taken, the earliest on
  // a tie.
  if (melody < 0 && !accompaniment.empty()) {
    const auto mean = [&](int t) {
      double sum = 0;
      for (const Note& n : parsed.tracks[t].notes) sum += n.pitch;
      return sum / static_cast<double>(parsed.tracks[t].notes.size());
    };
    melody =
        *std::max_element(accompaniment.begin(), accompaniment.end(), [&](int a, int b) { return mean(a) < mean(b); });
  }
  // The melody was listed with the others above and must not accompany itself. If there is none
  // the list is empty and nothing is removed.
  std::erase(accompaniment, melody);

  for (int d = 0; d < 5; ++d) {
    if (overrides[d] >= 0) {
      charts_[d] = HandWritten(parsed.tracks[overrides[d]], d);
    } else if (melody >= 0) {
      charts_[d] = Generate(parsed, melody, accompaniment, d);
    }
    // A constructed generator therefore has five charts with at least one note each.
    if (charts_[d].empty())
      throw ChartError(std::string("no notes for the ") + kDifficultyNames[d] +
                       " chart: the file has no melody and no track \"Chart " + kDifficultyNames[d] + "\"");
  }
}

Bytes ChartGenerator::ContentMidi(std::string_view name) const {
  MidiFileWriter midi(kTicksPerQuarter);
  const std::size_t conductor = midi.AddTrack();
  midi.Meta(conductor, 0, 0x03, name);
  midi.Tempo(conductor, 0, kTempo);
  for (int d = 0; d < 5; ++d) {
    const std::size_t track = midi.AddTrack();
    // The same names that ChartOverride recognises in a source file.
    midi.Meta(track, 0, 0x03, std::string("Chart ") + kDifficultyNames[d]);
    for (const ChartNote& note : charts_[d]) midi.Note(track, note.tick, note.length, 0, note.note, 100);
  }
  return midi.Serialize();
}

Bytes ChartGenerator::MusicMidi() const {
  if (chartTracks_.empty()) return music_;
  // Drop the chart tracks' chunks and lower the track count; every other byte stays as it was.
  const auto word = [&](std::size_t at) { return Word(music_, at); };
  const std::size_t headerEnd = 8 + word(4);
  Bytes out(music_.begin(), music_.begin() + static_cast<std::ptrdiff_t>(headerEnd));
  // chartTracks_ holds one entry per dropped chunk, so a file of 8 tracks with 2 chart tracks is
  // left with a count of 6.
  const std::uint32_t tracks =
      ((std::uint32_t(out[10]) << 8) | out[11]) - static_cast<std::uint32_t>(chartTracks_.size());
  out[10] = static_cast<std::uint8_t>(tracks >> 8);
  out[11] = static_cast<std::uint8_t>(tracks);
  int index = 0;
  for (std::size_t at = headerEnd; at + 8 <= music_.size();) {
    const std::size_t end = std::min(music_.size(), at + 8 + word(at + 4));
    const bool isTrack = std::equal(music_.begin() + static_cast<std::ptrdiff_t>(at),
                                    music_.begin() + static_cast<std::ptrdiff_t>(at + 4), "MTrk");
    const bool drop = isTrack && std::find(chartTracks_.begin(), chartTracks_.end(), index) != chartTracks_.end();
    // Only MTrk chunks advance the index, which keeps it in step with the track numbers stored by
    // the constructor. Chunks of other types are copied.
    if (isTrack) ++index;
    if (!drop)
      out.insert(out.end(), music_.begin() + static_cast<std::ptrdiff_t>(at),
                 music_.begin() + static_cast<std::ptrdiff_t>(end));
    at = end;
  }
  return out;
}

}  // namespace hb::tools
