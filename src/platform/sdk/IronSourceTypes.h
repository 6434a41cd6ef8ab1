// The small value types of the local ad network's SDK surface: errors, reward placements, banner
// sizes and edges, and the names of the ad units. Calls keep the SDK's own spelling
// (`getCode()`, `getRewardAmount()`), so provider code reads the same against this stand-in.
#pragma once

#include <string>

namespace hb::sdk {

// An error passed to a failure callback: a numeric code and a readable description.
class IronSourceError {
 public:
  IronSourceError() = default;
  IronSourceError(int code, std::string description) : code_(code), description_(std::move(description)) {}
  int getCode() const { return code_; }
  const std::string& getDescription() const { return description_; }

 private:
  int code_ = 0;
  std::string description_;
};

// The error codes the local network answers with.
struct IronSourceErrorCode {
  static constexpr int NotInitialized = 508;  // a call on an ad unit that was never initialised
  static constexpr int NoFill = 509;          // the network has no ad for this request
  static constexpr int LoadFailed = 510;      // a load failed for another reason (scripted)
  static constexpr int ShowFailed = 520;      // the ad could not be shown (scripted)
  static constexpr int NoAdsToShow = 524;     // show called with nothing loaded, or while another ad is up
};

// The placement a rewarded video was watched in, with the reward it grants.
class IronSourcePlacement {
 public:
  IronSourcePlacement() = default;
  IronSourcePlacement(std::string placementName, std::string rewardName, int rewardAmount)
      : placementName_(std::move(placementName)), rewardName_(std::move(rewardName)), rewardAmount_(rewardAmount) {}
  const std::string& getPlacementName() const { return placementName_; }
  const std::string& getRewardName() const { return rewardName_; }
  int getRewardAmount() const { return rewardAmount_; }

 private:
  std::string placementName_;
  std::string rewardName_;
  int rewardAmount_ = 0;
};

class IronSourceBannerSize {
 public:
  IronSourceBannerSize(int width, int height) : width_(width), height_(height) {}
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  int width_;
  int height_;
};

enum class IronSourceBannerPosition { TOP = 1, BOTTOM = 2 };

// Names of the ad units passed to `init`.
struct IronSourceAdUnits {
  static constexpr const char* INTERSTITIAL = "interstitial";
  static constexpr const char* REWARDED_VIDEO = "rewardedvideo";
  static constexpr const char* BANNER = "banner";
};

}  // namespace hb::sdk
