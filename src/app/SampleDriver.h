// Plays the content sample scene headless: presses its load button, waits for the load to end,
// and quits with status 0 when nothing was written to the error log, else 1.
#pragma once

#include <memory>

#include "platform/io/Log.h"
#include "platform/scene/Component.h"

class SampleReadContents;

namespace hb::app {

class SampleDriver : public hb::Component {
 public:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  std::shared_ptr<int> errors_ = std::make_shared<int>(0);
  hb::LogSinkToken errorWatch_;
  hb::Ref<SampleReadContents> contents_;
  bool pressed_ = false;
};

}  // namespace hb::app
