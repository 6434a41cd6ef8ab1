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
};

}  // namespace Velvora::Data
