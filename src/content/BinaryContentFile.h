// A parsed binary content file: the MIDI-structured bytes of a deciphered song-content file.
//
//   BinaryContentFile(bytes)         parses everything at once; throws on any defect
//   MidiHeader()                     the header record
//   MicroSecondsPerQuarterNote()     tempo; setting it also sets BPM (parsing never does)
//   CombinedTrack()                  all tracks merged in tick order, combined on first use
//   CombineTracks()                  merges the tracks (once; needs at least two)
//   getAllMidiEventsofType(...)      events of one kind, from the combined track or the tracks
//
// Format in brief: big-endian "MThd" header (length ignored, 6 data bytes: format, track count,
// division), then exactly that many "MTrk" chunks. Events use running status for every status
// byte (0xF0-0xFF included), meta lengths are single bytes, a sysex event ends after the first
// 0xF7 searched from its status position, tempo and channel-prefix events have fixed sizes.
//
// Errors: any defect makes the constructor throw std::runtime_error "Midi Failed to Load!" with
// the first error nested inside it (std::rethrow_if_nested finds it): "Not a valid midi file!",
// "Invalid track!", "Invalid Var Int", a negative count or length, running status before any
// status byte, or an index failure (std::out_of_range) for event data past the end of its track.
// The input is untrusted: nothing is ever read outside it.
//
// The file owns every event record and a copy of the content bytes; tracks and the combined
// track point into that storage, so the file moves but does not copy. One thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "content/BinaryContentEvent.h"
#include "content/BinaryContentHeader.h"
#include "content/BinaryContentHelper.h"
#include "content/BinaryContentTrack.h"

namespace Velvora::Synth::BinaryContent {

class BinaryContentFile {
 public:
  explicit BinaryContentFile(std::span<const std::uint8_t> byteArray);
  BinaryContentFile(BinaryContentFile&&) noexcept = default;
  BinaryContentFile& operator=(BinaryContentFile&&) noexcept = default;
  BinaryContentFile(const BinaryContentFile&) = delete;
  BinaryContentFile& operator=(const BinaryContentFile&) = delete;

  const BinaryContentHeader& MidiHeader() const { return mheader; }

  std::uint32_t MicroSecondsPerQuarterNote() const { return MPQN; }
  // A tempo of 0 has no BPM; it is stored as 0 rather than dividing by zero.
  void MicroSecondsPerQuarterNote(std::uint32_t value) {
    MPQN = value;
    BPM = value == 0 ? 0 : 60000000u / value;
  }

  // Absent when the file has fewer than two tracks.
  const std::optional<BinaryContentTrack>& CombinedTrack() {
    if (!combinedTrack) CombineTracks();
    return combinedTrack;
  }

  // Builds `combinedTrack`. Rewrites every event's sampleTime (first to the absolute tick, then
  // to the ticks since the previous combined event), so it runs once: later calls do nothing.
  void CombineTracks();

  // Events of exactly this channel kind and meta kind. From the combined track when it exists and
  // `isRequireOriginal` is false; otherwise track by track, each in file order.
  std::vector<BinaryContentEvent*> getAllMidiEventsofType(BinaryContentHelper::MidiChannelEvent eventChannelType,
                                                          BinaryContentHelper::MidiMetaEvent eventMetaType,
                                                          bool isRequireOriginal) const;

  std::uint32_t BPM = 120;
  std::uint32_t MPQN = 500000;
  bool sequenceReadyFormat = false;
  BinaryContentHeader mheader;
  std::vector<BinaryContentTrack> tracks;
  std::optional<BinaryContentTrack> combinedTrack;

 private:
  void loadStream(std::span<const std::uint8_t> stream);
  void loadTrack(std::span<const std::uint8_t> data, BinaryContentTrack& track);
  static std::size_t loadMeta(std::span<const std::uint8_t> data, std::size_t s, BinaryContentEvent& event,
                              BinaryContentTrack& track);

  static int GetChannel(std::uint8_t statusbyte) { return statusbyte & 0x0F; }
  // Reads the variable-length delta time at `currentIndex` and reports how many bytes it used.
  static std::uint32_t ReadDeltaTime(std::span<const std::uint8_t> data, std::size_t currentIndex,
                                     std::uint16_t& numOfBytes);

  std::vector<std::uint8_t> content_;       // a copy of the bytes; meta events point into it
  std::vector<BinaryContentEvent> events_;  // every record, track after track; never resized once loaded
};

}  // namespace Velvora::Synth::BinaryContent
