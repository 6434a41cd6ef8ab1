/*
 * Runs two sample operations by name; a name added to the table also needs a branch in
 * ReceiveMessage.
 */
#include "devtools/TestCallTarget.h"

#include "platform/io/Log.h"

const std::vector<TestCallTarget::Operation>& TestCallTarget::Operations() {
  static const std::vector<Operation> operations{
      {"Test1", {}},
      {"Test2", {{"value", hb::devtools::ParamType::String, "text written to the log"}}},
  };
  return operations;
}

void TestCallTarget::Test1() { hb::Log::Info("TestCallTarget: Test1"); }

void TestCallTarget::Test2(const std::string& value) { hb::Log::Info("TestCallTarget: Test2 " + value); }

// Names must match exactly, case included; any other name runs nothing and returns false.
bool TestCallTarget::ReceiveMessage(const std::string& method, const std::string& argument) {
  if (method == "Test1")
    Test1();
  else if (method == "Test2")
    Test2(argument);
  else
    return false;
  return true;
}
