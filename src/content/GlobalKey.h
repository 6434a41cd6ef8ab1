// The content pass phrase, for code that needs to name it (the packer); it is a build setting.
#pragma once

#include <string>

namespace Velvora::Content {

class GlobalKey {
 public:
  static std::string GetMidiKey();
};

}  // namespace Velvora::Content
