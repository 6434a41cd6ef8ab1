/*
 * Works out a MIDI file's playing time by walking its chunks once. The header fixes the unit of a
 * tick, then each track is scanned in turn, adding its tempo changes to one shared list and
 * raising lastTick when it runs longer. Only when the list is sorted can SecondsAt turn lastTick
 * into the duration. Malformed bytes end the walk at once with a reason in the optional error
 * string.
 */
#include "platform/audio/MidiTiming.h"

#include <algorithm>

namespace hb {

namespace {

// A cursor over bytes it does not own. pos_ must not pass the end, or the subtraction in Left()
// would wrap to a huge count.
class Reader {
 public:
  Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  bool AtEnd() const { return pos_ >= bytes_.size(); }
  std::size_t Left() const { return bytes_.size() - pos_; }
  bool Byte(std::uint8_t& out) {
    if (AtEnd()) return false;
    out = bytes_[pos_++];
    return true;
  }
  // Checks the whole field before reading, so a short one leaves the cursor and `out` as they
  // were. At most four bytes fit the result.
  bool BigEndian(int size, std::uint32_t& out) {
    if (Left() < static_cast<std::size_t>(size)) return false;
    out = 0;
    for (int i = 0; i < size; ++i) out = (out << 8) | bytes_[pos_++];
    return true;
  }
  // Seven bits per byte, high bit set on all but the last: 0x81 0x48 gives (1 << 7) | 72 = 200.
  bool VarInt(std::uint32_t& out) {
    out = 0;
    for (int i = 0; i < 4; ++i) {
      std::uint8_t b;
      if (!Byte(b)) return false;
      out = (out << 7) | (b & 0x7F);
      if ((b & 0x80) == 0) return true;
    }
    return false;  // a variable-length quantity has at most four bytes
  }
  bool Skip(std::size_t count) {
    if (Left() < count) return false;
    pos_ += count;
    return true;
  }
  // Makes no check of its own: callers compare Left() with the count first.
  std::span<const std::uint8_t> Take(std::size_t count) {
    auto part = bytes_.subspan(pos_, count);
    pos_ += count;
    return part;
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
};

bool Fail(std::string* error, const char* why) {
  if (error != nullptr) *error = why;
  return false;
}

// Walks one track's events; collects tempo changes and the tick of its last event. Running status
// survives meta and system-exclusive events here, as most players allow, since only the timing is
// read.
bool ScanTrack(std::span<const std::uint8_t> track, MidiTiming& timing, std::string* error) {
  Reader r(track);
  std::uint64_t tick = 0;
  // Zero means no channel status has been seen yet, as real ones have the high bit set.
  std::uint8_t running = 0;
  while (!r.AtEnd()) {
    std::uint32_t delta;
    if (!r.VarInt(delta)) return Fail(error, "truncated event time");
    tick += delta;
    std::uint8_t status;
    if (!r.Byte(status)) return Fail(error, "truncated event");
    if (status == 0xFF) {
      std::uint8_t type;
      std::uint32_t length;
      if (!r.Byte(type) || !r.VarInt(length) || r.Left() < length) return Fail(error, "truncated meta event");
      auto data = r.Take(length);
      // Three bytes of microseconds per quarter note, high byte first: 07 A1 20 is 500000, or 120
      // quarters a minute.
      if (type == 0x51 && length == 3)
        timing.tempos.push_back({tick, (std::uint32_t{data[0]} << 16) | (std::uint32_t{data[1]} << 8) | data[2]});
      // End of track: bytes after it in the chunk are not read.
      if (type == 0x2F) {
        timing.lastTick = std::max(timing.lastTick, tick);
        return true;
      }
    } else if (status == 0xF0 || status == 0xF7) {
      std::uint32_t length;
      if (!r.VarInt(length) || !r.Skip(length)) return Fail(error, "truncated system-exclusive event");
    } else {
      int dataBytes;
      if (status & 0x80) {
        running = status;
        dataBytes = 0;
      } else {
        // Without the high bit this is data that reuses the last status, so there must have been
        // one.
        if (running == 0) return Fail(error, "data byte without a status");
        dataBytes = 1;  // the byte just read was the first data byte
      }
      std::uint8_t kind = running & 0xF0;
      // Program change and channel pressure carry one data byte, the other channel messages two.
      // Under running status one is already consumed, so a note then skips only 2 - 1 = 1.
      int needed = (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
      if (!r.Skip(static_cast<std::size_t>(needed - dataBytes))) return Fail(error, "truncated channel event");
    }
    timing.lastTick = std::max(timing.lastTick, tick);
  }
  return true;  // a track without an end-of-track event still ends with its bytes
}

std::nullopt_t Refuse(std::string* error, const char* why) {
  Fail(error, why);
  return std::nullopt;
}

}  // namespace

double MidiTiming::SecondsAt(std::uint64_t tick) const {
  if (ticksPerQuarter == 0) return static_cast<double>(tick) * secondsPerTickSmpte;
  double seconds = 0;
  std::uint64_t from = 0;
  std::uint32_t tempo = 500000;
  for (const TempoChange& change : tempos) {
    if (change.tick >= tick) break;
    seconds += static_cast<double>(change.tick - from) * tempo / (1e6 * ticksPerQuarter);
    from = change.tick;
    tempo = change.microsecondsPerQuarter;
  }
  return seconds + static_cast<double>(tick - from) * tempo / (1e6 * ticksPerQuarter);
}

std::optional<MidiTiming> ReadMidiTiming(std::span<const std::uint8_t> bytes, std::string* error) {
  Reader r(bytes);
  std::uint32_t magic, headerLength, format, trackCount, division;
  if (!r.BigEndian(4, magic) || magic != 0x4D546864) return Refuse(error, "no MThd header");
  if (!r.BigEndian(4, headerLength) || headerLength < 6 || !r.BigEndian(2, format) || !r.BigEndian(2, trackCount) ||
      !r.BigEndian(2, division) || !r.Skip(headerLength - 6))
    return Refuse(error, "truncated header");
  if (format > 2) return Refuse(error, "unknown format");

  MidiTiming timing;
  // The high bit marks SMPTE time. For 0xE728 the high byte 231 gives 256 - 231 = 25 frames a
  // second and the low byte 40 ticks a frame, so a tick lasts 1/1000 s.
  if (division & 0x8000) {
    int framesPerSecond = 256 - static_cast<int>(division >> 8);  // stored as a negative byte
    int ticksPerFrame = static_cast<int>(division & 0xFF);
    if (framesPerSecond <= 0 || ticksPerFrame == 0) return Refuse(error, "bad time division");
    timing.secondsPerTickSmpte = 1.0 / (framesPerSecond * ticksPerFrame);
  } else {
    if (division == 0) return Refuse(error, "bad time division");
    timing.ticksPerQuarter = static_cast<int>(division);
  }

  // Only track chunks count towards trackCount; running out of bytes between chunks ends the loop
  // without an error.
  for (std::uint32_t found = 0; found < trackCount && !r.AtEnd();) {
    std::uint32_t id, length;
    if (!r.BigEndian(4, id) || !r.BigEndian(4, length) || r.Left() < length)
      return Refuse(error, "truncated track chunk");
    auto chunk = r.Take(length);
    if (id != 0x4D54726B) continue;  // unknown chunks are skipped, as the standard asks
    if (!ScanTrack(chunk, timing, error)) return std::nullopt;
    ++found;
  }
  // Tracks were scanned one after another, so their changes are not yet in time order. A stable
  // sort keeps file order at equal ticks, where the later entry wins in SecondsAt.
  std::stable_sort(timing.tempos.begin(), timing.tempos.end(),
                   [](const auto& a, const auto& b) { return a.tick < b.tick; });
  timing.durationSeconds = timing.SecondsAt(timing.lastTick);
  return timing;
}

}  // namespace hb
