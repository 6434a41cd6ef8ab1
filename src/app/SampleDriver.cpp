#include "app/SampleDriver.h"

#include "menu/SampleReadContents.h"
#include "platform/scene/Engine.h"

namespace hb::app {

void SampleDriver::Awake() {
  // The log is written from the main thread here, so a plain counter is enough.
  errorWatch_ = hb::Log::AddSink([errors = errors_](const hb::LogEntry& entry) {
    if (entry.type == hb::LogType::Error || entry.type == hb::LogType::Exception) ++*errors;
  });
}

void SampleDriver::Start() {
  contents_ = GetEngine().FindObjectOfType<SampleReadContents>();
  if (!contents_) {
    hb::Log::Error("The sample scene has no SampleReadContents to load with");
    GetEngine().Quit(1);
    return;
  }
  contents_->Load();
  pressed_ = true;
}

void SampleDriver::Update() {
  if (!pressed_ || (contents_ && contents_->RunningRoutineCount() > 0)) return;
  GetEngine().Quit(*errors_ == 0 ? 0 : 1);
  pressed_ = false;
}

}  // namespace hb::app
