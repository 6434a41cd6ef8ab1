// The chart as a text table, the way the sample scene logs it and the packer prints it: the header
// "ID\tIndex\t TimeAppear:", then one line per note with its order, lane and time of appearance.
#pragma once

#include <string>
#include <vector>

#include "content/NoteData.h"

namespace Velvora::Data {

class NoteTable {
 public:
  static std::string Format(const std::vector<NoteData>& notes);
  // One line in place of the table: "214 notes from 1.2 s to 95.25 s", "1 note at 3 s", "0 notes".
  static std::string Summary(const std::vector<NoteData>& notes);
};

}  // namespace Velvora::Data
