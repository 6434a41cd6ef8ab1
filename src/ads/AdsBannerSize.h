// The size of a banner request: a custom width and height in the network's banner units, or one of
// the network's named sizes (width and height 0, told apart by the description).
#pragma once

#include <string>

class AdsBannerSize {
 public:
  AdsBannerSize() = default;
  AdsBannerSize(int width, int height) : width(width), height(height), description("CUSTOM") {}
  explicit AdsBannerSize(std::string description) : description(std::move(description)) {}

  const std::string& Description() const { return description; }
  int Width() const { return width; }
  int Height() const { return height; }

  static const AdsBannerSize BANNER;
  static const AdsBannerSize LARGE;
  static const AdsBannerSize RECTANGLE;
  static const AdsBannerSize SMART;

 private:
  int width = 0;
  int height = 0;
  std::string description;
};

inline const AdsBannerSize AdsBannerSize::BANNER{std::string("BANNER")};
inline const AdsBannerSize AdsBannerSize::LARGE{std::string("LARGE")};
inline const AdsBannerSize AdsBannerSize::RECTANGLE{std::string("RECTANGLE")};
inline const AdsBannerSize AdsBannerSize::SMART{std::string("SMART")};
