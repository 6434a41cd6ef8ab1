// The marker interface of the chart generators; ContentNoteGenerator is the one the game uses.
#pragma once

namespace Velvora::Data {

class INoteGenerator {
 public:
  virtual ~INoteGenerator() = default;
};

}  // namespace Velvora::Data
