// A test hook bound to debug buttons: lists the operations of its test component and calls them by
// message name. Nothing in the game calls it.
//
//   Test1   logs, as errors, the operation count, then per operation its JSON-quoted name, "," and
//           its parameter count, each followed by one line per parameter: type, " ", description
//   Test2   sends "Test1" to testFunc
//   Test3   sends "Test2" with the argument "abcd" to testFunc
#pragma once

#include "devtools/TestCallTarget.h"
#include "platform/scene/Object.h"
#include "utils/SingletonMono.h"

class GlobalCallFunc : public Velvora::Utils::SingletonMono<GlobalCallFunc> {
 public:
  hb::Ref<TestCallTarget> testFunc;  // set in the scene

  void Test1();
  void Test2();
  void Test3();
};
