/*
 * Turns a line-based text score into timed notes and then into a MIDI file. Parse first gathers
 * the voices, the raw words of each section and the play order, then converts each section to
 * notes once and copies those notes to every place where the section is played. ToMidi only reads
 * the finished score and feeds it to a MidiFileWriter. A mistake in the text ends parsing with a
 * ScoreError that carries a line number, so no partly read score is returned.
 */
#include "SongScore.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <optional>
#include <sstream>

namespace hb::tools {

namespace {

struct Line {
  int number;
  std::string text;
};

// Never returns, so callers can go on after a failed check as if the value were good.
[[noreturn]] void Fail(int line, const std::string& message) {
  throw ScoreError("line " + std::to_string(line) + ": " + message);
}

// The result is a view into the caller's text and must not outlive it. '\r' is trimmed because
// getline leaves it on lines that end in CR LF.
std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  std::istringstream in{std::string(text)};
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

int ParseInt(int line, std::string_view text, int low, int high, std::string_view what) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text has to be used up, so "12x", an empty string and a number too large for int all
  // fail here, as does a leading '+', which from_chars does not accept.
  if (error != std::errc() || end != text.data() + text.size() || value < low || value > high)
    Fail(line, std::string(what) + " must be a whole number from " + std::to_string(low) + " to " +
                   std::to_string(high) + ", not '" + std::string(text) + "'");
  return value;
}

double ParseNumber(int line, std::string_view text, double low, double high, std::string_view what) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Written as a negated range test so that "nan", which from_chars can read, is refused too: both
  // comparisons are false for it.
  if (error != std::errc() || end != text.data() + text.size() || !(value >= low && value <= high))
    Fail(line, std::string(what) + " must be a number from " + std::to_string(low) + " to " + std::to_string(high) +
                   ", not '" + std::string(text) + "'");
  return value;
}

// Semitones above C, indexed by letter - 'A'. Octaves start at C, so A and B have the highest
// values although they come first.
constexpr int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G

// Lengths in ticks at 480 per quarter note.
std::optional<std::uint32_t> BaseLength(char c) {
  // Each length is a multiple of 60, so a dot and a triplet both divide without remainder: 't'
  // dotted is 90, and a triplet of that is 60.
  switch (c) {
    case 'w':
      return 1920;
    case 'h':
      return 960;
    case 'q':
      return 480;
    case 'e':
      return 240;
    case 's':
      return 120;
    case 't':
      return 60;
    default:
      return std::nullopt;
  }
}

struct Token {
  std::vector<std::uint8_t> pitches;  // empty for a rest
  std::uint32_t length = 0;
};

// Reads the token from left to right with one index: pitches joined by '+', then lengths joined by
// '_'. Whatever is left over at the end is an error. The token must not be empty, since its first
// character is read unchecked.
Token ParseToken(int line, const std::string& token, const std::map<char, int>& key) {
  Token result;
  std::size_t i = 0;
  const auto bad = [&](const std::string& why) -> void { Fail(line, "bad note '" + token + "': " + why); };
  if (token[0] == 'r') {
    i = 1;
  } else {
    while (true) {
      if (i >= token.size() || token[i] < 'A' || token[i] > 'G') bad("expected a pitch letter A-G");
      const char letter = token[i++];
      int semitone = kSemitone[letter - 'A'];
      if (i < token.size() && (token[i] == '#' || token[i] == 'b' || token[i] == 'n')) {
        // A written accidental replaces the one from the key instead of adding to it. With F# in
        // the key, F4 and F#4 are both 66 and Fn4 is 65.
        semitone += token[i] == '#' ? 1 : token[i] == 'b' ? -1 : 0;
        ++i;
      } else if (const auto found = key.find(letter); found != key.end()) {
        semitone += found->second;
      }
      if (i >= token.size() || token[i] < '0' || token[i] > '9') bad("expected an octave 0-9");
      // The octave is a single digit, so a later '3' can only be the triplet mark.
      const int octave = token[i++] - '0';
      // C4 gives 12 * 5 + 0 = 60. An accidental may cross the octave: B#4 is 60 + 11 + 1 = 72, the
      // same as C5.
      const int pitch = 12 * (octave + 1) + semitone;
      // The range is checked before the cast to 8 bits. G9 is 127 and still fits; G#9 is refused.
      if (pitch < 0 || pitch > 127) bad("the pitch is outside MIDI's 0-127");
      result.pitches.push_back(static_cast<std::uint8_t>(pitch));
      if (i < token.size() && token[i] == '+') {
        ++i;
        continue;
      }
      break;
    }
  }
  while (true) {
    const std::optional<std::uint32_t> base = i < token.size() ? BaseLength(token[i]) : std::nullopt;
    if (!base) bad("expected a length w, h, q, e, s or t");
    std::uint32_t length = *base;
    ++i;
    if (i < token.size() && token[i] == '.') {
      // The dot is applied before the triplet, and the marks are accepted only in that order: "q."
      // is 480 + 240 = 720, "q3" is 320 and "q.3" is 480.
      length += length / 2;
      ++i;
    }
    if (i < token.size() && token[i] == '3') {
      length = length * 2 / 3;
      ++i;
    }
    // Each part joined by '_' has its own dot and triplet marks: "q_e." is 480 + 360 = 840.
    result.length += length;
    if (i < token.size() && token[i] == '_') {
      ++i;
      continue;
    }
    break;
  }
  if (i != token.size()) bad("unexpected '" + token.substr(i) + "'");
  return result;
}

struct VoiceLines {
  std::vector<std::pair<int, std::string>> words;  // (line, word)
};

// line is where the section was declared; errors about the section as a whole are reported there.
struct Section {
  int line = 0;
  double tempo = 0;  // 0: keeps the tempo it starts with
  std::map<std::string, VoiceLines> voices;
};

// One voice of one section: notes relative to the section's start, and its length.
std::pair<std::vector<ScoreNote>, std::uint32_t> ReadVoiceSection(const VoiceLines& lines, const ScoreVoice& voice,
                                                                  const std::map<char, int>& key,
                                                                  std::uint32_t barLength) {
  std::vector<ScoreNote> notes;
  std::uint32_t time = 0;
  // Starts from the voice's own velocity, so a "v70" does not carry over into the next section.
  std::uint8_t velocity = voice.velocity;
  bool tiePending = false;
  // Bar lengths, in order, and the line each bar ends on.
  std::vector<std::pair<std::uint32_t, int>> bars;
  std::uint32_t barStart = 0;
  int lastLine = lines.words.empty() ? 0 : lines.words.front().first;
  for (const auto& [line, word] : lines.words) {
    lastLine = line;
    if (word == "|") {
      // A bar line with nothing since the previous one adds no bar, so a leading '|' or a doubled
      // one is harmless and does not shift the bar numbers.
      if (time > barStart) bars.push_back({time - barStart, line});
      barStart = time;
      continue;
    }
    // Pitch letters are capitals and rests start with 'r', so 'v' cannot begin a note.
    if (word[0] == 'v') {
      velocity = static_cast<std::uint8_t>(ParseInt(line, std::string_view(word).substr(1), 1, 127, "a velocity"));
      continue;
    }
    const bool tie = word.size() > 1 && word.back() == '~';
    const Token token = ParseToken(line, tie ? word.substr(0, word.size() - 1) : word, key);
    // A tied note lengthens the note before it instead of adding a new one, so it is struck once
    // and keeps the first velocity. The end time must match as well as the pitches; otherwise a
    // tie on a rest could join the notes on either side of it.
    if (tiePending && !notes.empty() && notes.back().pitches == token.pitches &&
        notes.back().start + notes.back().length == time)
      notes.back().length += token.length;
    else if (tiePending)
      Fail(line, "voice " + voice.id + ": '~' ties a note to the same pitches right after it");
    else if (!token.pitches.empty())
      notes.push_back({time, token.length, token.pitches, velocity});
    // Bar lines and velocity words skip this assignment, so a pending tie survives them.
    tiePending = tie;
    // Time advances by the token's own length even when it was tied, so each bar counts only its
    // share of a note held across the bar line.
    time += token.length;
  }
  // Counts a last bar that has no closing '|'.
  if (time > barStart) bars.push_back({time - barStart, lastLine});
  if (tiePending) Fail(lastLine, "voice " + voice.id + ": the section ends inside a tie");
  for (std::size_t b = 0; b < bars.size(); ++b) {
    // Only the first and last bars may be short, and none may be too long. In 3/4, where a bar is
    // 1440 ticks, the bars 480, 1440, 960 pass, but 480 in the middle fails. With one or two bars,
    // each is an edge.
    const bool edge = b == 0 || b + 1 == bars.size();
    if (bars[b].first > barLength || (!edge && bars[b].first != barLength))
      Fail(bars[b].second, "voice " + voice.id + ": bar " + std::to_string(b + 1) + " of the section lasts " +
                               std::to_string(bars[b].first) + " ticks, a bar is " + std::to_string(barLength));
  }
  return {notes, time};
}

}  // namespace

// Works in three steps: read all lines, build each section's notes, then lay the sections out in
// play order. Since notes are built only after the last line is read, play may name sections that
// follow it, and the last key and time given apply to the whole score. A voice, however, must be
// declared before its first line of notes.
SongScore SongScore::Parse(std::string_view text) {
  SongScore score;
  std::map<char, int> key;
  std::map<std::string, Section> sections;
  struct Play {
    std::string section;
    int transpose;
    double tempo;  // 0: the section's own tempo, if any
    int line;
  };
  std::vector<Play> play;
  std::string current;
  // The score has default values for time and tempo, so flags are needed to tell whether the text
  // gave them.
  bool timeGiven = false, tempoGiven = false;

  std::istringstream in{std::string(text)};
  int number = 0;
  for (std::string raw; std::getline(in, raw);) {
    // Blank and comment lines are counted too, so the numbers in messages match the text.
    ++number;
    std::string_view line = raw;
    if (const auto hash = line.find('#'); hash != std::string_view::npos) {
      // '#' after a pitch letter is a sharp; a comment starts at a '#' with a space or line start before it.
      std::size_t at = hash;
      // Skips each '#' that touches the character before it. In "melody: F#4q # pickup" the first
      // one follows 'F' and is passed over; the second follows a space and the line is cut there.
      while (at != std::string_view::npos && at > 0 && line[at - 1] != ' ' && line[at - 1] != '\t')
        at = line.find('#', at + 1);
      if (at != std::string_view::npos) line = line.substr(0, at);
    }
    line = Trim(line);
    if (line.empty()) continue;

    const std::vector<std::string> words = Words(line);
    if (words[0] == "voice") {
      if (words.size() < 3 || words[2].size() < 2 || words[2].front() != '"')
        Fail(number, "expected: voice ID \"Track name\" program N channel N [velocity N] [gate X]");
      ScoreVoice voice;
      voice.id = words[1];
      // The name is cut from the line by its quotes, not taken from words, because it may contain
      // spaces. The settings are whatever follows the closing quote.
      const auto open = line.find('"'), close = line.find('"', open + 1);
      if (close == std::string_view::npos) Fail(number, "the track name has no closing quote");
      voice.name = std::string(line.substr(open + 1, close - open - 1));
      const std::vector<std::string> rest = Words(line.substr(close + 1));
      bool hasProgram = false;
      // Settings come as name and value pairs in any order; if one is repeated, the last value
      // counts.
      for (std::size_t i = 0; i < rest.size(); i += 2) {
        if (i + 1 >= rest.size()) Fail(number, "'" + rest[i] + "' needs a value");
        if (rest[i] == "program") {
          voice.program = static_cast<std::uint8_t>(ParseInt(number, rest[i + 1], 0, 127, "program"));
          hasProgram = true;
        } else if (rest[i] == "channel") {
          voice.channel = static_cast<std::uint8_t>(ParseInt(number, rest[i + 1], 0, 15, "channel"));
        } else if (rest[i] == "velocity") {
          voice.velocity = static_cast<std::uint8_t>(ParseInt(number, rest[i + 1], 1, 127, "velocity"));
        } else if (rest[i] == "gate") {
          voice.gate = ParseNumber(number, rest[i + 1], 0.05, 1.0, "gate");
        } else {
          Fail(number, "unknown voice setting '" + rest[i] + "'");
        }
      }
      if (!hasProgram) Fail(number, "voice " + voice.id + " needs a program (General MIDI instrument 0-127)");
      for (const ScoreVoice& other : score.voices)
        if (other.id == voice.id) Fail(number, "voice " + voice.id + " is declared twice");
      score.voices.push_back(voice);
      continue;
    }
    if (words[0] == "section") {
      if (words.size() != 2 && !(words.size() == 4 && words[2] == "tempo"))
        Fail(number, "expected: section NAME [tempo N]");
      // Stays in force until the next section statement; other statements in between do not end
      // it.
      current = words[1];
      if (sections.count(current)) Fail(number, "section " + current + " is defined twice");
      sections[current].line = number;
      // The lower limit of 20 keeps 0 free to mean that no tempo was given.
      if (words.size() == 4) sections[current].tempo = ParseNumber(number, words[3], 20, 400, "tempo");
      continue;
    }

    const auto colon = line.find(':');
    if (colon == std::string_view::npos) Fail(number, "expected 'name: value'");
    const std::string name(Trim(line.substr(0, colon)));
    const std::string_view value = Trim(line.substr(colon + 1));
    if (name == "title") {
      score.title = value;
    } else if (name == "credit") {
      score.credit = value;
    } else if (name == "tempo") {
      score.tempo = ParseNumber(number, value, 20, 400, "tempo");
      tempoGiven = true;
    } else if (name == "time") {
      const auto slash = value.find('/');
      if (slash == std::string_view::npos) Fail(number, "expected: time N/M");
      score.beatsPerBar = ParseInt(number, value.substr(0, slash), 1, 32, "beats per bar");
      score.beatUnit = ParseInt(number, value.substr(slash + 1), 1, 16, "beat unit");
      if (score.beatUnit != 2 && score.beatUnit != 4 && score.beatUnit != 8 && score.beatUnit != 16 &&
          score.beatUnit != 1)
        Fail(number, "the beat unit must be 1, 2, 4, 8 or 16");
      timeGiven = true;
    } else if (name == "key") {
      // A new key replaces the former one completely, and "key:" with no value clears it.
      key.clear();
      for (const std::string& accidental : Words(value)) {
        if (accidental.size() != 2 || accidental[0] < 'A' || accidental[0] > 'G' ||
            (accidental[1] != '#' && accidental[1] != 'b'))
          Fail(number, "a key lists sharpened or flattened letters: F# C# or Bb Eb");
        key[accidental[0]] = accidental[1] == '#' ? 1 : -1;
      }
    } else if (name == "play") {
      for (const std::string& word : Words(value)) {
        // NAME followed by markers in any order: *repeats ^semitones @tempo.
        const auto first = word.find_first_of("*^@");
        // For "A*2^-5", first is 1 and the section is "A". The loop then reads '*' with "2" and
        // '^' with "-5", which queues A twice, each five semitones down. Without markers, first is
        // npos and the whole word is the name.
        const std::string section = word.substr(0, first);
        int times = 1, transpose = 0;
        double tempo = 0;
        for (auto at = first; at != std::string::npos;) {
          const auto next = word.find_first_of("*^@", at + 1);
          const std::string arg = word.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1);
          if (word[at] == '*')
            times = ParseInt(number, arg, 1, 64, "a repeat count");
          else if (word[at] == '^')
            transpose = ParseInt(number, arg, -48, 48, "a transposition");
          else
            tempo = ParseNumber(number, arg, 20, 400, "tempo");
          at = next;
        }
        // Each repeat becomes its own entry, so the layout step below needs no notion of repeats.
        // The line is kept because the section name is checked only then.
        for (int t = 0; t < times; ++t) play.push_back({section, transpose, tempo, number});
      }
    } else {
      const auto voice =
          std::find_if(score.voices.begin(), score.voices.end(), [&](const ScoreVoice& v) { return v.id == name; });
      if (voice == score.voices.end()) Fail(number, "unknown statement or voice '" + name + "'");
      if (current.empty()) Fail(number, "voice lines belong inside a section");
      // Creates the entry even if the line holds no notes. Further lines for the same voice in
      // this section continue the earlier ones, and each word keeps its own line number for
      // errors.
      VoiceLines& lines = sections[current].voices[name];
      // Bar lines may touch the notes: "E5q|F5q".
      std::string spaced;
      for (char c : value) {
        if (c == '|')
          spaced += " | ";
        else
          spaced += c;
      }
      for (const std::string& word : Words(spaced)) lines.words.push_back({number, word});
    }
  }

  // These checks concern the whole score, so they report the last line read.
  if (score.title.empty()) Fail(number, "the score has no title");
  if (!tempoGiven || !timeGiven) Fail(number, "the score needs a tempo and a time");
  if (score.voices.empty()) Fail(number, "the score has no voice");
  if (play.empty()) Fail(number, "the score has no play order");

  // Four quarters make a whole note, so 4/4 gives 1920 ticks and 6/8 gives 6 * 4 * 480 / 8 = 1440.
  // The beat units allowed above all divide evenly.
  const std::uint32_t barLength = static_cast<std::uint32_t>(score.beatsPerBar * 4 * kTicksPerQuarter / score.beatUnit);
  // Each section once: its voices' notes relative to its start, and its length.
  std::map<std::string, std::pair<std::vector<std::vector<ScoreNote>>, std::uint32_t>> built;
  std::map<std::string, double> sectionTempo;
  for (const auto& [name, section] : sections) {
    // Indexed like score.voices. A voice with no line in this section keeps an empty list and so
    // rests through it.
    std::vector<std::vector<ScoreNote>> voiceNotes(score.voices.size());
    std::vector<std::uint32_t> lengths(score.voices.size(), 0);
    std::uint32_t longest = 0;
    for (std::size_t v = 0; v < score.voices.size(); ++v) {
      const auto lines = section.voices.find(score.voices[v].id);
      if (lines == section.voices.end()) continue;
      auto [notes, length] = ReadVoiceSection(lines->second, score.voices[v], key, barLength);
      voiceNotes[v] = std::move(notes);
      lengths[v] = length;
      longest = std::max(longest, length);
    }
    // Runs after all voices are read, because the longest is known only then. The count test
    // separates a voice that is absent, which is fine, from one that has a line but is too short.
    for (std::size_t v = 0; v < score.voices.size(); ++v)
      if (section.voices.count(score.voices[v].id) && lengths[v] != longest)
        Fail(section.line, "section " + name + ": voice " + score.voices[v].id + " lasts " +
                               std::to_string(lengths[v]) + " ticks, the section " + std::to_string(longest));
    // Sections that are never played are checked as well. A nonzero length also means that each
    // played section starts at a later tick than the one before.
    if (longest == 0) Fail(section.line, "section " + name + " is empty");
    built[name] = {std::move(voiceNotes), longest};
    sectionTempo[name] = section.tempo;
  }

  std::uint32_t offset = 0;
  // This first entry means tempos.back() can be used below without a check.
  score.tempos.push_back({0, score.tempo});
  for (const Play& item : play) {
    const auto section = built.find(item.section);
    if (section == built.end()) Fail(item.line, "play names an unknown section '" + item.section + "'");
    // The tempo in the play order wins over the section's own; if neither is given, the current
    // one goes on. After "A@140", a plain A with no tempo of its own is therefore still played at
    // 140. An unchanged tempo adds no entry.
    if (const double tempo = item.tempo > 0 ? item.tempo : sectionTempo[item.section];
        tempo > 0 && tempo != score.tempos.back().second) {
      // True only for the first item played, at tick 0. Replacing the entry avoids two tempos on
      // one tick: a score at 112 that starts with A@140 begins with {0, 140}.
      if (score.tempos.back().first == offset)
        score.tempos.back().second = tempo;
      else
        score.tempos.push_back({offset, tempo});
    }
    for (std::size_t v = 0; v < score.voices.size(); ++v)
      for (ScoreNote note : section->second.first[v]) {
        note.start += offset;
        for (std::uint8_t& pitch : note.pitches) {
          // Computed as int so that a result below 0 or above 127 is seen before it is narrowed to
          // 8 bits.
          const int moved = pitch + item.transpose;
          if (moved < 0 || moved > 127) Fail(item.line, "transposing " + item.section + " leaves MIDI's 0-127");
          pitch = static_cast<std::uint8_t>(moved);
        }
        score.voices[v].notes.push_back(note);
      }
    offset += section->second.second;
  }
  score.lengthTicks = offset;
  return score;
}

// The first track holds the title, time signature and tempos for the whole song; each voice then
// gets a track of its own, in the order declared.
Bytes SongScore::ToMidi() const {
  MidiFileWriter midi(kTicksPerQuarter);
  const std::size_t conductor = midi.AddTrack();
  midi.Meta(conductor, 0, 0x03, title);
  if (!credit.empty()) midi.Meta(conductor, 0, 0x01, credit);
  // The MIDI time signature stores the beat unit as a power of two, so 8 is written as 3.
  int log2Unit = 0;
  while ((1 << log2Unit) < beatUnit) ++log2Unit;
  midi.Meta(conductor, 0, 0x58,
            Bytes{static_cast<std::uint8_t>(beatsPerBar), static_cast<std::uint8_t>(log2Unit), 24, 8});
  for (const auto& [tick, quarterNotesPerMinute] : tempos)
    midi.Tempo(conductor, tick, static_cast<std::uint32_t>(std::lround(60000000.0 / quarterNotesPerMinute)));
  midi.Meta(conductor, lengthTicks, 0x06, std::string_view("End"));  // the song lasts to its last bar line

  for (const ScoreVoice& voice : voices) {
    const std::size_t track = midi.AddTrack();
    midi.Meta(track, 0, 0x03, voice.name);
    // The writer puts program changes before note-ons of the same tick, so a note at tick 0
    // already sounds with this instrument.
    midi.Channel(track, 0, static_cast<std::uint8_t>(0xC0 | voice.channel), {voice.program});
    for (const ScoreNote& note : voice.notes) {
      // The gate shortens only the sound, not the spacing: a quarter at 0.9 sounds for 432 of its
      // 480 ticks, and the next note still starts at 480. The minimum of 1 keeps the note-off
      // after its note-on. Parsed scores stay above it, as 40 ticks at gate 0.05 still give 2, but
      // the fields are public and can be set directly.
      const auto sounding =
          std::max<std::uint32_t>(1, static_cast<std::uint32_t>(std::lround(note.length * voice.gate)));
      for (std::uint8_t pitch : note.pitches)
        midi.Note(track, note.start, sounding, voice.channel, pitch, note.velocity);
    }
  }
  return midi.Serialize();
}

}  // namespace hb::tools
