// Desktop stand-in for the engine's own analytics service: custom events with their parameters,
// recorded as JSON lines in <data>/analytics/engine.jsonl, numbers kept as numbers, e.g.
//   {"t":1766400000.125,"event":"song_result","params":{"item_name":"Ode to Joy","playtime":35.5}}
// One per engine: EngineAnalytics::Current(). Main thread only.
#pragma once

#include <string>

#include "platform/scene/Value.h"
#include "platform/sdk/JsonLinesRecord.h"

namespace hb::sdk {

enum class AnalyticsResult { Ok, NotInitialized, AnalyticsDisabled, InvalidData };

class EngineAnalytics {
 public:
  EngineAnalytics();
  static EngineAnalytics& Current();

  AnalyticsResult CustomEvent(const std::string& name, const ValueMap* eventData);
  const JsonLinesRecord& Record() const { return record_; }

 private:
  JsonLinesRecord record_;
};

}  // namespace hb::sdk
