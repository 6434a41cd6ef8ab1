// The sets of analytics back-ends an event goes to (engine analytics, Firebase, AppsFlyer). The
// game's and the ads' own events use ALL_EXCLUDE_APPSFLYER. No value reaches Facebook.
#pragma once

#include <cstdint>

enum class ANALYTIC_MODULE : std::int32_t {
  ALL = 0,
  UNITY = 1,
  FIREBASE = 2,
  APPSFLYER = 3,
  FACEBOOK = 4,
  UNITY_FIREBASE = 5,
  UNITY_APPFLYER = 6,
  UNITY_FACEBOOK = 7,
  UNITY_FIREBASE_APPSFLYER = 8,
  UNITY_APPFLYER_FACEBOOK = 9,
  UNITY_FACEBOOK_FIREBASE = 10,
  ALL_EXCLUDE_APPSFLYER = 11,
};
