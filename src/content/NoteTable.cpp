#include "content/NoteTable.h"

#include "platform/io/Text.h"

namespace Velvora::Data {

std::string NoteTable::Format(const std::vector<NoteData>& notes) {
  std::string table = "ID\tIndex\t TimeAppear:";
  for (const NoteData& note : notes) {
    table += '\n';
    table += std::to_string(note.noteOrder);
    table += '\t';
    table += std::to_string(note.stringIndex);
    table += '\t';
    table += hb::ToText(note.timeAppear);
  }
  return table;
}

}  // namespace Velvora::Data
