/*
 * Decodes an event's values on demand. Channel events are answered from the bytes held in the
 * record; meta events are read through source_, where the type is at 1, the length at 2 and the
 * data from 3 on. No bounds are checked here: loadMeta() did that while reading, so both must
 * agree on the bytes each kind uses, and the file must outlive the call.
 */
#include "content/BinaryContentEvent.h"

#include <algorithm>

namespace Velvora::Synth::BinaryContent {
namespace {

using ChannelKind = BinaryContentHelper::MidiChannelEvent;
using MetaKind = BinaryContentHelper::MidiMetaEvent;
using Parameter = BinaryContentEvent::Parameter;

Parameter Byte(std::uint8_t value) { return Parameter(std::in_place_type<std::uint8_t>, value); }

// UTF-8 text from raw bytes; every ill-formed sequence becomes one U+FFFD (the maximal subpart
// rule), so the text is always valid UTF-8.
std::string DecodeUtf8(const std::uint8_t* bytes, std::size_t size) {
  static constexpr char kReplacement[] = "\xEF\xBF\xBD";
  std::string text;
  text.reserve(size);
  std::size_t i = 0;
  while (i < size) {
    const std::uint8_t lead = bytes[i];
    if (lead < 0x80) {
      text.push_back(static_cast<char>(lead));
      ++i;
      continue;
    }
    // Stays 0 for bytes that cannot start a sequence (0x80-0xC1, 0xF5-0xFF); each of them becomes
    // one U+FFFD.
    std::size_t trailing = 0;
    std::uint8_t low = 0x80, high = 0xBF;  // allowed range of the first trailing byte
    // The narrowed ranges refuse overlong forms (after E0 and F0), surrogates (after ED) and
    // values above U+10FFFF (after F4).
    if (lead >= 0xC2 && lead <= 0xDF)
      trailing = 1;
    else if (lead == 0xE0)
      trailing = 2, low = 0xA0;
    else if (lead == 0xED)
      trailing = 2, high = 0x9F;
    else if (lead >= 0xE1 && lead <= 0xEF)
      trailing = 2;
    else if (lead == 0xF0)
      trailing = 3, low = 0x90;
    else if (lead >= 0xF1 && lead <= 0xF3)
      trailing = 3;
    else if (lead == 0xF4)
      trailing = 3, high = 0x8F;

    std::size_t end = i + 1, matched = 0;
    // A byte that does not fit is left unconsumed and read again as a lead: E2 82 41 gives one
    // U+FFFD, then "A". As end starts at i + 1, the outer loop always advances.
    while (matched < trailing && end < size) {
      const std::uint8_t next = bytes[end];
      if (next < (matched == 0 ? low : 0x80) || next > (matched == 0 ? high : 0xBF)) break;
      ++matched;
      ++end;
    }
    if (trailing > 0 && matched == trailing)
      text.append(reinterpret_cast<const char*>(bytes + i), end - i);
    else
      text += kReplacement;
    i = end;
  }
  return text;
}

}  // namespace

std::string BinaryContentEvent::Text() const {
  switch (midiMetaEvent) {
    case MetaKind::Text_Event:
    case MetaKind::Copyright_Notice:
    case MetaKind::Sequence_Or_Track_Name:
    case MetaKind::Instrument_Name:
    case MetaKind::Lyric_Text:
    case MetaKind::Marker_Text:
    case MetaKind::Cue_Point:
      if (source_ != nullptr) return DecodeUtf8(source_ + 3, source_[2]);
      return {};
    default:
      return {};
  }
}

BinaryContentEvent::ParameterSlots BinaryContentEvent::Parameters() const {
  ParameterSlots slots;
  switch (midiChannelEvent) {
    case ChannelKind::Note_On:
    case ChannelKind::Note_Off:
    case ChannelKind::Controller:
      slots[0] = Byte(channel);
      slots[1] = Byte(parameter1);
      slots[2] = Byte(parameter2);
      return slots;
    case ChannelKind::Program_Change:
      slots[0] = Byte(channel);
      slots[1] = Byte(parameter1);
      return slots;
    case ChannelKind::Note_Aftertouch:
    case ChannelKind::Channel_Aftertouch:
      slots[0] = Byte(channel);
      return slots;
    case ChannelKind::Pitch_Bend:
      slots[0] = Byte(channel);
      // The factor is 1/8192. Bytes 0, 64 give 8192 - 8192 = 0.0 (centre); 0, 0 give -1.0; 127,
      // 127 give 8191/8192, just under 1.
      slots[1] = ((parameter2 * 128.0 + parameter1) - 8192.0) * 0.0001220703125;
      return slots;
    case ChannelKind::None:
    case ChannelKind::Unknown:
      break;
  }
  // System-exclusive events have no source_ and leave here with every slot empty.
  if (source_ == nullptr) return slots;

  const std::uint8_t length = source_[2];
  const std::uint8_t* data = source_ + 3;
  switch (midiMetaEvent) {
    case MetaKind::Text_Event:
    case MetaKind::Copyright_Notice:
    case MetaKind::Sequence_Or_Track_Name:
      slots[0] = Byte(length);
      slots[1] = Text();
      break;
    case MetaKind::Instrument_Name:
    case MetaKind::Lyric_Text:
    case MetaKind::Marker_Text:
    case MetaKind::Cue_Point:
      slots[0] = Text();
      break;
    case MetaKind::Midi_Channel_Prefix_Assignment:
      slots[0] = Byte(length);
      // Read even when length is 0: loadMeta() requires this byte and steps over it whatever the
      // length says.
      slots[1] = Byte(data[0]);
      break;
    case MetaKind::Tempo:
      // Big-endian: 07 A1 20 gives 500000, which is 120 quarter notes a minute.
      slots[0] = Parameter(std::in_place_type<std::uint32_t>,
                           (std::uint32_t{data[0]} << 16) | (std::uint32_t{data[1]} << 8) | data[2]);
      slots[4] = Byte(length);
      break;
    case MetaKind::Smpte_Offset:
    case MetaKind::Time_Signature:
    case MetaKind::Key_Signature:
      // loadMeta() checked no more than these four bytes, so raising the limit here means raising
      // it there; a shorter event leaves the later slots empty.
      for (std::size_t i = 0; i < std::min<std::size_t>(length, 4); ++i) slots[i] = Byte(data[i]);
      break;
    case MetaKind::Sequencer_Specific_Event:
      slots[0] = std::vector<std::uint8_t>(data, data + length);
      slots[4] = Byte(length);
      break;
    default:
      break;  // sequence number, end of track, unknown types: nothing
  }
  return slots;
}

}  // namespace Velvora::Synth::BinaryContent
