// The analytics event names of the game.
#pragma once

// Names the analytics events as compile-time C strings, so that callers share one spelling instead
// of repeating literals. The song events in GameEvent pass song_start, song_end, song_result and
// song_fail from here to the router. The string is what the back-ends receive: changing a value
// starts a differently named event, while renaming a constant touches source code only. The values
// hold no space or hyphen, so FirebaseManager::ValidateFirebaseName would return them unchanged.
struct AnalyticsEventConst {
  static constexpr const char* song_start = "song_start";
  static constexpr const char* song_end = "song_end";
  static constexpr const char* song_result = "song_result";
  static constexpr const char* song_fail = "song_fail";
  static constexpr const char* tutorial = "tutorial";
  static constexpr const char* tutorial_start = "tutorial_start";
  static constexpr const char* tutorial_finish = "tutorial_finish";
  // The one constant whose name differs from its value: the event goes out as "button_click", so
  // search for both spellings when tracing it.
  static constexpr const char* ubutton_clickid = "button_click";
  static constexpr const char* share = "share";
  static constexpr const char* item_buy = "item_buy";
  static constexpr const char* currency_income = "currency_income";
  static constexpr const char* item_usage = "item_usage";
  static constexpr const char* iap_click = "iap_click";
  static constexpr const char* status_change = "status_change";
  static constexpr const char* level_up = "level_up";
  static constexpr const char* videoads_show = "videoads_show";
  static constexpr const char* videoads_finish = "videoads_finish";
  static constexpr const char* videoads_click = "videoads_click";
  static constexpr const char* fullads_show = "fullads_show";
  static constexpr const char* fullads_finish = "fullads_finish";
  static constexpr const char* fullads_click = "fullads_click";
  static constexpr const char* bannerads_show = "bannerads_show";
  static constexpr const char* bannerads_click = "bannerads_click";
  static constexpr const char* fullads_request = "fullads_request";
  static constexpr const char* fullads_request_finish = "fullads_request_finish";
  static constexpr const char* fullads_request_fail = "fullads_request_fail";
  static constexpr const char* fullads_user_all_show = "fullads_user_all_show";
  static constexpr const char* fullads_enter = "fullads_enter";
  static constexpr const char* fullads_fail_load = "fullads_fail_load";
  static constexpr const char* videoads_enter = "videoads_enter";
  static constexpr const char* videoads_fail_load = "videoads_fail_load";
  static constexpr const char* videoads_end = "videoads_end";
};
