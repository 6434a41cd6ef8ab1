// The reports the cross-promotion plug-in sends back, each the text of its own name.
#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace Velvora::CrossPromotion {

// The values are the texts compared with incoming reports, so changing one stops its report from
// being recognised. The coordinator's LogEvent reads them from here, while the Android provider's
// LogEvent spells four of them out itself.
class InHouseEventCallback : public hb::Component {
 public:
  static inline const std::string Cpro_init_fail = "Cpro_init_fail";
  static inline const std::string Cpro_loaded = "Cpro_loaded";
  static inline const std::string Cpro_error = "Cpro_error";
  static inline const std::string Cpro_Request = "Cpro_Request";
  static inline const std::string fullads_init = "fullads_init";
  // Show and click reports match no test in the coordinator's LogEvent and leave a waiting request
  // as it is.
  static inline const std::string fullads_show = "fullads_show";
  static inline const std::string fullads_click = "fullads_click";
  static inline const std::string fullads_close = "fullads_close";
  static inline const std::string fullads_end = "fullads_end";
  // Searched for inside the report, as videoads_error is, so no other report's text may contain
  // it.
  static inline const std::string fullads_error = "fullads_error";
  static inline const std::string videoads_init = "videoads_init";
  static inline const std::string videoads_show = "videoads_show";
  static inline const std::string videoads_click = "videoads_click";
  static inline const std::string videoads_close = "videoads_close";
  static inline const std::string videoads_end = "videoads_end";
  static inline const std::string videoads_error = "videoads_error";
  // The coordinator tests for no banner report, so none of these three completes a callback.
  static inline const std::string bannerads_show = "bannerads_show";
  static inline const std::string bannerads_click = "bannerads_click";
  static inline const std::string bannerads_close = "bannerads_close";

  // A bare instance, made when none exists (on a holder object of its own).
  static InHouseEventCallback* Instance();

 private:
  static inline hb::Ref<InHouseEventCallback> instance;
};

}  // namespace Velvora::CrossPromotion
