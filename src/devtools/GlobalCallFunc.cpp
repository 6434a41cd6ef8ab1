/*
 * Exercises the test component by hand: Test1 prints its operation table, and the other two call
 * it through its game object by message name. The names are plain strings, so the compiler does
 * not notice when an operation is renamed.
 */
#include "devtools/GlobalCallFunc.h"

#include <nlohmann/json.hpp>

#include "platform/io/Log.h"
#include "platform/scene/GameObject.h"

void GlobalCallFunc::Test1() {
  const auto& operations = TestCallTarget::Operations();
  hb::Log::Error(std::to_string(operations.size()));
  for (const TestCallTarget::Operation& op : operations) {
    // Going through JSON adds the quotes and escapes, so an operation Run with two parameters is
    // logged as "Run",2.
    hb::Log::Error(nlohmann::json(op.name).dump() + "," + std::to_string(op.params.size()));
    for (const hb::devtools::ConsoleParam& param : op.params)
      hb::Log::Error(std::string(hb::devtools::ParamTypeName(param.type)) + " " + param.description);
  }
}

// A missing test component is a set-up mistake of the debug screen; the message says so.
void GlobalCallFunc::Test2() {
  if (!testFunc) return hb::Log::Warning("GlobalCallFunc: no test component");
  testFunc->GetGameObject().SendMessage("Test1");
}

void GlobalCallFunc::Test3() {
  if (!testFunc) return hb::Log::Warning("GlobalCallFunc: no test component");
  testFunc->GetGameObject().SendMessage("Test2", "abcd");
}
