#include "content/BinaryContentFile.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

namespace Velvora::Synth::BinaryContent {
namespace {

using ChannelKind = BinaryContentHelper::MidiChannelEvent;
using MetaKind = BinaryContentHelper::MidiMetaEvent;
using ByteView = std::span<const std::uint8_t>;

[[noreturn]] void PastEnd() { throw std::out_of_range("Event data runs past the end of the track data."); }

// The byte at `index` of a track's data. The data is untrusted, so every read is checked.
std::uint8_t At(ByteView data, std::size_t index) {
  if (index >= data.size()) PastEnd();
  return data[index];
}

// Checks that `length` bytes from `start` lie inside the track data.
void Require(ByteView data, std::size_t start, std::size_t length) {
  if (start > data.size() || length > data.size() - start) PastEnd();
}

// Big-endian reads of the chunk headers from the front of the content.
class ChunkReader {
 public:
  explicit ChunkReader(ByteView bytes) : bytes_(bytes) {}

  // Reads up to four bytes (fewer when the content ends) and says whether they spell `id`.
  bool ReadId(const char (&id)[5]) {
    const std::size_t available = std::min<std::size_t>(4, bytes_.size() - position_);
    const bool same = available == 4 && std::equal(id, id + 4, bytes_.begin() + position_);
    position_ += available;
    return same;
  }

  std::int32_t ReadInt32() { return static_cast<std::int32_t>(ReadUnsigned(4)); }
  std::int16_t ReadInt16() { return static_cast<std::int16_t>(ReadUnsigned(2)); }

  ByteView Take(std::size_t length) {
    if (length > bytes_.size() - position_) throw std::out_of_range("Track data runs past the end of the content.");
    ByteView taken = bytes_.subspan(position_, length);
    position_ += length;
    return taken;
  }

 private:
  std::uint32_t ReadUnsigned(std::size_t size) {
    if (size > bytes_.size() - position_) throw std::out_of_range("The content ends inside a chunk header.");
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < size; ++i) value = (value << 8) | bytes_[position_ + i];
    position_ += size;
    return value;
  }

  ByteView bytes_;
  std::size_t position_ = 0;
};

// Adds `program` to `list` unless it is there already; `seen` mirrors the list.
void AddProgram(std::vector<std::uint8_t>& list, std::bitset<256>& seen, std::uint8_t program) {
  if (seen[program]) return;
  seen[program] = true;
  list.push_back(program);
}

// An event's absolute tick and its place in track-then-file order.
struct TickKey {
  std::uint32_t tick;
  std::uint32_t position;
};

// Stable sort by tick: a least-significant-digit radix sort in 8-bit digits, so equal ticks keep
// track-then-file order. Linear in the event count; a digit that all keys share costs no pass
// (songs rarely need the top one).
void SortByTick(std::vector<TickKey>& keys) {
  constexpr int kDigitBits = 8;
  constexpr std::size_t kBuckets = std::size_t{1} << kDigitBits;
  constexpr int kDigits = (32 + kDigitBits - 1) / kDigitBits;
  auto digit = [](std::uint32_t tick, int d) { return (tick >> (d * kDigitBits)) & (kBuckets - 1); };

  std::vector<std::array<std::size_t, kBuckets>> counts(kDigits);
  for (const TickKey& key : keys)
    for (int d = 0; d < kDigits; ++d) ++counts[d][digit(key.tick, d)];

  std::vector<TickKey> sorted(keys.size());
  for (int d = 0; d < kDigits; ++d) {
    auto& count = counts[d];
    if (std::find(count.begin(), count.end(), keys.size()) != count.end()) continue;
    std::size_t offset = 0;
    for (std::size_t& c : count) offset += std::exchange(c, offset);  // counts become start offsets
    for (const TickKey& key : keys) sorted[count[digit(key.tick, d)]++] = key;
    keys.swap(sorted);
  }
}

}  // namespace

BinaryContentFile::BinaryContentFile(std::span<const std::uint8_t> byteArray) {
  try {
    loadStream(byteArray);
  } catch (...) {
    std::throw_with_nested(std::runtime_error("Midi Failed to Load!"));
  }
}

void BinaryContentFile::loadStream(std::span<const std::uint8_t> stream) {
  content_.assign(stream.begin(), stream.end());
  ChunkReader reader(content_);
  if (!reader.ReadId("MThd")) throw std::runtime_error("Not a valid midi file!");
  reader.ReadInt32();  // the header length; the header data is always the next 6 bytes
  mheader.setMidiFormat(reader.ReadInt16());
  const std::int16_t trackCount = reader.ReadInt16();
  const auto division = static_cast<std::uint16_t>(reader.ReadInt16());
  mheader.deltaTicksPerQuarterNote = division & 0x7FFF;
  mheader.TimeFormat = (division & 0x8000) != 0 ? BinaryContentHelper::MidiTimeFormat::FamesPerSecond
                                                : BinaryContentHelper::MidiTimeFormat::TicksPerBeat;
  if (trackCount < 0) throw std::length_error("Negative track count " + std::to_string(trackCount) + ".");

  // Most events take three bytes under running status; a wrong guess only costs a reallocation.
  events_.reserve(content_.size() / 3 + 1);
  tracks.resize(static_cast<std::size_t>(trackCount));
  std::vector<std::size_t> firstEvent;
  for (BinaryContentTrack& track : tracks) {
    if (!reader.ReadId("MTrk")) throw std::runtime_error("Invalid track!");
    const std::int32_t length = reader.ReadInt32();
    if (length < 0) throw std::length_error("Negative track length " + std::to_string(length) + ".");
    firstEvent.push_back(events_.size());
    loadTrack(reader.Take(static_cast<std::size_t>(length)), track);
  }

  // The records stay where they are from here on, so the tracks can point at them.
  firstEvent.push_back(events_.size());
  for (std::size_t t = 0; t < tracks.size(); ++t) {
    auto& list = tracks[t].midiEvents;
    list.reserve(firstEvent[t + 1] - firstEvent[t]);
    for (std::size_t i = firstEvent[t]; i < firstEvent[t + 1]; ++i) list.push_back(&events_[i]);
  }
}

void BinaryContentFile::loadTrack(std::span<const std::uint8_t> data, BinaryContentTrack& track) {
  std::bitset<256> seenProgram, seenDrumProgram;
  AddProgram(track.programs, seenProgram, 0);
  AddProgram(track.drumPrograms, seenDrumProgram, 0);

  std::uint8_t status = 0;  // the remembered status byte; 0 until the track has had one
  std::uint64_t tick = 0;
  std::size_t position = 0;
  while (position < data.size()) {
    BinaryContentEvent& event = events_.emplace_back();
    std::uint16_t deltaBytes = 0;
    event.deltaTime = event.sampleTime = ReadDeltaTime(data, position, deltaBytes);
    tick += event.deltaTime;
    event.deltaTimeFromStart = tick;

    // s is the status position: the status byte itself, or under running status the byte
    // before the first data byte, so data is always at s + 1 onwards.
    const std::size_t p = position + deltaBytes;
    std::size_t s = p;
    if (At(data, p) >= 0x80) {
      status = data[p];
    } else if (status == 0) {
      throw std::runtime_error("Running status before the track's first status byte (at track byte " +
                               std::to_string(p) + ").");
    } else {
      s = p - 1;
    }
    const std::uint8_t kind = status == 0xFF ? 0xFF : status & 0xF0;

    std::size_t next = s + 3;
    if (kind < 0xF0) {
      event.channel = static_cast<std::uint8_t>(GetChannel(status));
      event.parameter1 = At(data, s + 1);
      if (kind == 0xC0 || kind == 0xD0)
        next = s + 2;
      else
        event.parameter2 = At(data, s + 2);
    }
    switch (kind) {
      case 0x80:
        event.midiChannelEvent = ChannelKind::Note_Off;
        break;
      case 0x90:
        event.midiChannelEvent = event.parameter2 != 0 ? ChannelKind::Note_On : ChannelKind::Note_Off;
        ++track.notesPlayed;
        break;
      case 0xA0:
        event.midiChannelEvent = ChannelKind::Note_Aftertouch;
        break;
      case 0xB0:
        event.midiChannelEvent = ChannelKind::Controller;
        break;
      case 0xC0:
        event.midiChannelEvent = ChannelKind::Program_Change;
        if (event.channel == 9)
          AddProgram(track.drumPrograms, seenDrumProgram, event.parameter1);
        else
          AddProgram(track.programs, seenProgram, event.parameter1);
        break;
      case 0xD0:
        event.midiChannelEvent = ChannelKind::Channel_Aftertouch;
        break;
      case 0xE0:
        event.midiChannelEvent = ChannelKind::Pitch_Bend;
        break;
      case 0xF0: {
        // System exclusive: stored without a kind; it ends after the first 0xF7 from s itself.
        std::size_t end = s;
        while (At(data, end) != 0xF7) ++end;
        next = end + 1;
        break;
      }
      default:  // 0xFF: a meta event
        next = loadMeta(data, s, event, track);
        break;
    }
    track.totalTime += event.sampleTime;
    position = next;
  }
}

// Decodes the meta event at status position `s` and returns where the next event starts. Checks
// that every byte its Parameters() will read is inside the track.
std::size_t BinaryContentFile::loadMeta(std::span<const std::uint8_t> data, std::size_t s, BinaryContentEvent& event,
                                        BinaryContentTrack& track) {
  const std::uint8_t type = At(data, s + 1);
  const std::uint8_t length = At(data, s + 2);
  const std::size_t start = s + 3;
  event.source_ = data.data() + s;
  switch (type) {
    case 0x00:
      event.midiMetaEvent = MetaKind::Sequence_Number;
      break;
    case 0x01:
      event.midiMetaEvent = MetaKind::Text_Event;
      break;
    case 0x02:
      event.midiMetaEvent = MetaKind::Copyright_Notice;
      break;
    case 0x03:
      event.midiMetaEvent = MetaKind::Sequence_Or_Track_Name;
      break;
    case 0x04:
      event.midiMetaEvent = MetaKind::Instrument_Name;
      break;
    case 0x05:
      event.midiMetaEvent = MetaKind::Lyric_Text;
      break;
    case 0x06:
      event.midiMetaEvent = MetaKind::Marker_Text;
      break;
    case 0x07:
      event.midiMetaEvent = MetaKind::Cue_Point;
      break;
    case 0x20:
      event.midiMetaEvent = MetaKind::Midi_Channel_Prefix_Assignment;
      event.parameter1 = length;
      Require(data, start, 1);
      return s + 4;  // always one data byte, whatever the length says
    case 0x2F:
      event.midiMetaEvent = MetaKind::End_of_Track;
      return s + 3;
    case 0x51:
      event.midiMetaEvent = MetaKind::Tempo;
      Require(data, start, 3);
      return s + 6;  // always three data bytes, whatever the length says
    case 0x54:
      event.midiMetaEvent = MetaKind::Smpte_Offset;
      break;
    case 0x58:
      event.midiMetaEvent = MetaKind::Time_Signature;
      break;
    case 0x59:
      event.midiMetaEvent = MetaKind::Key_Signature;
      break;
    case 0x7F:
      event.midiMetaEvent = MetaKind::Sequencer_Specific_Event;
      break;
    default:
      break;  // unrecognised: stored without a kind
  }
  switch (event.midiMetaEvent) {
    case MetaKind::Text_Event:
    case MetaKind::Copyright_Notice:
    case MetaKind::Sequence_Or_Track_Name:
      event.parameter1 = length;
      [[fallthrough]];
    case MetaKind::Instrument_Name:
    case MetaKind::Lyric_Text:
    case MetaKind::Marker_Text:
    case MetaKind::Cue_Point:
    case MetaKind::Sequencer_Specific_Event:
      Require(data, start, length);
      break;
    case MetaKind::Smpte_Offset:
    case MetaKind::Time_Signature:
    case MetaKind::Key_Signature:
      Require(data, start, std::min<std::size_t>(length, 4));
      break;
    default:
      break;
  }
  // A later text of the same kind replaces the earlier one.
  if (event.midiMetaEvent == MetaKind::Sequence_Or_Track_Name) track.trackName = event.Text();
  if (event.midiMetaEvent == MetaKind::Lyric_Text) track.lyricText = event.Text();
  if (event.midiMetaEvent == MetaKind::Marker_Text) track.markerText = event.Text();
  return start + length;
}

std::uint32_t BinaryContentFile::ReadDeltaTime(std::span<const std::uint8_t> data, std::size_t currentIndex,
                                               std::uint16_t& numOfBytes) {
  std::uint32_t value = 0;
  for (std::uint16_t used = 1; used <= 4; ++used) {
    const std::uint8_t byte = At(data, currentIndex + used - 1);
    value = (value << 7) | (byte & 0x7F);
    if ((byte & 0x80) == 0) {
      numOfBytes = used;
      return value;
    }
  }
  throw std::runtime_error("Invalid Var Int");
}

void BinaryContentFile::CombineTracks() {
  if (combinedTrack || tracks.size() < 2) return;

  BinaryContentTrack combined;
  std::bitset<256> seenProgram, seenDrumProgram;
  std::size_t eventCount = 0;
  for (const BinaryContentTrack& track : tracks) {
    for (std::uint8_t program : track.programs) AddProgram(combined.programs, seenProgram, program);
    for (std::uint8_t program : track.drumPrograms) AddProgram(combined.drumPrograms, seenDrumProgram, program);
    combined.notesPlayed += track.notesPlayed;
    eventCount += track.midiEvents.size();
  }

  // sampleTime becomes the absolute tick, a 32-bit running total that may wrap; the groups of
  // equal ticks are then taken in ascending order, each in track-then-file order.
  std::vector<BinaryContentEvent*> inTrackOrder;
  std::vector<TickKey> keys;
  inTrackOrder.reserve(eventCount);
  keys.reserve(eventCount);
  for (const BinaryContentTrack& track : tracks) {
    std::uint32_t total = 0;
    for (BinaryContentEvent* event : track.midiEvents) {
      total += event->sampleTime;
      event->sampleTime = total;
      keys.push_back({total, static_cast<std::uint32_t>(inTrackOrder.size())});
      inTrackOrder.push_back(event);
    }
  }
  SortByTick(keys);
  combined.midiEvents.reserve(eventCount);
  for (const TickKey& key : keys) combined.midiEvents.push_back(inTrackOrder[key.position]);

  std::uint32_t previous = 0;
  for (BinaryContentEvent* event : combined.midiEvents) {
    const std::uint32_t tick = event->sampleTime;
    event->sampleTime = tick - previous;
    previous = tick;
    combined.totalTime += event->sampleTime;
  }
  combinedTrack = std::move(combined);
}

std::vector<BinaryContentEvent*> BinaryContentFile::getAllMidiEventsofType(
    BinaryContentHelper::MidiChannelEvent eventChannelType, BinaryContentHelper::MidiMetaEvent eventMetaType,
    bool isRequireOriginal) const {
  std::vector<BinaryContentEvent*> found;
  auto collect = [&](const BinaryContentTrack& track) {
    for (BinaryContentEvent* event : track.midiEvents)
      if (event->midiChannelEvent == eventChannelType && event->midiMetaEvent == eventMetaType) found.push_back(event);
  };
  if (combinedTrack && !isRequireOriginal)
    collect(*combinedTrack);
  else
    for (const BinaryContentTrack& track : tracks) collect(track);
  return found;
}

}  // namespace Velvora::Synth::BinaryContent
