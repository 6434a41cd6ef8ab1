// The service settings of a build, read from the settings file "BuildGame/BuildSetting.json": a JSON
// object whose keys are exactly the field names below. Fields missing from the text keep the
// values given here; unknown keys are ignored (the engine's JSON mapper).
//
// enable_cross_promotion is a key of this game's own, not of the build kit's settings: off when
// missing.
//
// The product-id lists are plain vectors: an absent list reads as an empty one, which every user
// treats the same as "no list". The fields marked "build only" describe how the game is built and
// are carried unread at run time.
//
// The keys and secrets here (ironsrc_*_key, appsflyer_dev_key) are never written to a log or an
// analytics line.
#pragma once

#include <string>
#include <vector>

#include "platform/io/JsonMapper.h"

namespace Velvora::Utils {

struct InitialSettingData {
  std::string android_product_name;                                                         // build only
  std::string android_company_name;                                                         // build only
  std::string android_bundle_id;                                                            // build only
  std::string android_build_version;                                                        // build only
  std::string android_scripting_define_symbol = "RECEIPT_VALIDATION;SUBSCRIPTION_MANAGER";  // build only
  std::string android_path_export_folder;                                                   // build only
  std::string android_path_android_sdk;                                                     // build only
  std::string android_project_android_name = "BuildGame";                                   // build only
  std::string android_script_pc = "build_win.bat";                                          // build only
  std::string android_script_mac = "build_mac.bash";                                        // build only
  bool is_banner_active = true;                                                             // ad provider: banners
  bool is_intertitial_reward_active = true;  // ad provider: interstitial and rewarded-video set-up
  std::string android_name_apk;              // build only
  std::string ios_product_name;              // build only
  std::string ios_company_name;              // build only
  std::string ios_bundle_id;                 // build only
  std::string ios_build_version = "1.0.0";   // build only
  std::string ios_scripting_define_symbol = "RECEIPT_VALIDATION;SUBSCRIPTION_MANAGER";  // build only
  std::string ios_team_developer_id;                                                    // build only
  std::string ironsrc_android_key;                     // application key of the ad coordinator (secret)
  std::string ironsrc_ios_key;                         // build only (secret)
  std::string appsflyer_dev_key;                       // attribution start-up (secret)
  std::string appsflyer_ios_itune_app_id;              // build only
  bool enable_appsflyer = true;                        // carried; attribution starts whatever it says
  bool enable_log_analytics = true;                    // the development-log switch and the bootstrap's own log
  bool enable_gm_tool = false;                         // developer console visibility
  bool enable_cross_promotion = false;                 // ours: bring the cross-promotion channel up at start
  std::vector<std::string> consumable_product_ids;     // in-app purchase start-up
  std::vector<std::string> nonconsumable_product_ids;  // in-app purchase start-up
  std::vector<std::string> subcription_product_ids;    // in-app purchase start-up

  HB_JSON_RECORD(InitialSettingData, android_product_name, android_company_name, android_bundle_id,
                 android_build_version, android_scripting_define_symbol, android_path_export_folder,
                 android_path_android_sdk, android_project_android_name, android_script_pc, android_script_mac,
                 is_banner_active, is_intertitial_reward_active, android_name_apk, ios_product_name, ios_company_name,
                 ios_bundle_id, ios_build_version, ios_scripting_define_symbol, ios_team_developer_id,
                 ironsrc_android_key, ironsrc_ios_key, appsflyer_dev_key, appsflyer_ios_itune_app_id, enable_appsflyer,
                 enable_log_analytics, enable_gm_tool, enable_cross_promotion, consumable_product_ids,
                 nonconsumable_product_ids, subcription_product_ids)
};

}  // namespace Velvora::Utils
