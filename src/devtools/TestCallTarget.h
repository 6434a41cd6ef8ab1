// A demonstration component for GlobalCallFunc's test buttons: two operations that can be called by
// message name, and the table that describes them (C++ cannot list a class's methods itself, so the
// table is written by hand next to the operations it describes).
#pragma once

#include <string>
#include <vector>

#include "devtools/ConsoleCommand.h"
#include "platform/scene/Component.h"

class TestCallTarget : public hb::Component {
 public:
  struct Operation {
    std::string name;
    std::vector<hb::devtools::ConsoleParam> params;
  };
  static const std::vector<Operation>& Operations();

  void Test1();                          // logs "TestCallTarget: Test1"
  void Test2(const std::string& value);  // logs "TestCallTarget: Test2 " + value

  // "Test1" and "Test2" (with its argument) by name.
  bool ReceiveMessage(const std::string& method, const std::string& argument) override;
};
