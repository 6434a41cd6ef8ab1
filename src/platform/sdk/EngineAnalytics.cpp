/*
 * Turns a custom event and its optional parameters into one JSON entry, keeping each value's type.
 */
#include "platform/sdk/EngineAnalytics.h"

#include "platform/scene/Engine.h"

namespace hb::sdk {

EngineAnalytics::EngineAnalytics() : record_("engine", Engine::Current().PersistentDataPath()) {}

EngineAnalytics& EngineAnalytics::Current() { return Engine::Current().Facility<EngineAnalytics>(); }

AnalyticsResult EngineAnalytics::CustomEvent(const std::string& name, const ValueMap* eventData) {
  // An unnamed event is refused and leaves no entry.
  if (name.empty()) return AnalyticsResult::InvalidData;
  // Starts as an object, so null or empty event data is recorded as {} and not as null.
  nlohmann::ordered_json params = nlohmann::ordered_json::object();
  if (eventData != nullptr)
    for (const auto& entry : *eventData) {
      const auto& key = entry.first;  // a named reference: clang 14 cannot capture a structured binding
      std::visit(
          [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            // Widening 0.1f directly would give 0.10000000149011612; going through its shortest
            // text gives 0.1. Text that does not parse falls back to the plain widened value.
            if constexpr (std::is_same_v<T, float>)
              params[key] = static_cast<double>(ParseDouble(ValueText(v)).value_or(v));  // 35.5f stays 35.5
            else
              params[key] = v;
          },
          entry.second);
    }
  record_.Append({{"event", name}, {"params", std::move(params)}});
  return AnalyticsResult::Ok;
}

}  // namespace hb::sdk
