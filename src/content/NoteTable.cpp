/*
 * Renders a note list as text, either as a tab-separated table or as a one-line summary; both keep
 * the list's own order.
 */
#include "content/NoteTable.h"

#include "platform/io/Text.h"

namespace Velvora::Data {

std::string NoteTable::Format(const std::vector<NoteData>& notes) {
  std::string table = "ID\tIndex\t TimeAppear:";
  for (const NoteData& note : notes) {
    // The break precedes each row, so the table has no trailing newline and an empty list gives
    // the heading alone.
    table += '\n';
    table += std::to_string(note.noteOrder);
    table += '\t';
    table += std::to_string(note.stringIndex);
    table += '\t';
    table += hb::ToText(note.timeAppear);
  }
  return table;
}

std::string NoteTable::Summary(const std::vector<NoteData>& notes) {
  if (notes.empty()) return "0 notes";
  if (notes.size() == 1) return "1 note at " + hb::ToText(notes.front().timeAppear) + " s";
  return std::to_string(notes.size()) + " notes from " + hb::ToText(notes.front().timeAppear) + " s to " +
         hb::ToText(notes.back().timeAppear) + " s";
}

}  // namespace Velvora::Data
