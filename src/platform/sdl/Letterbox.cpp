/*
 * Fits a reference rectangle, centred, into a window at one uniform scale and maps points both
 * ways through that result. The mappings flip y, since window rows grow downwards and screen units
 * upwards.
 */
#include "platform/sdl/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace hb {

Letterbox Letterbox::Fit(Vec2 windowSize, Vec2 referenceSize) {
  Letterbox box;
  // At least one unit a side, so the divisions for the scale never meet zero.
  box.reference_ = {std::max(referenceSize.x, 1.0f), std::max(referenceSize.y, 1.0f)};
  float windowWidth = std::max(windowSize.x, 0.0f);
  float windowHeight = std::max(windowSize.y, 0.0f);
  box.scale_ = std::min(windowWidth / box.reference_.x, windowHeight / box.reference_.y);
  // Whole pixels, so the bars are crisp and the game area never bleeds into them.
  float width = std::round(box.reference_.x * box.scale_);
  float height = std::round(box.reference_.y * box.scale_);
  // For a 1280x720 window and a 1080x1920 reference: scale 0.375, size 405x720, x = floor(437.5) =
  // 437.
  box.viewport_ = {std::floor((windowWidth - width) / 2), std::floor((windowHeight - height) / 2), width, height};
  return box;
}

Vec2 Letterbox::WindowToScreen(Vec2 windowPixel) const {
  // An empty window gives scale 0, which cannot be divided by.
  if (scale_ <= 0) return {};
  return {(windowPixel.x - viewport_.x) / scale_, reference_.y - (windowPixel.y - viewport_.y) / scale_};
}

Vec2 Letterbox::ScreenToWindow(Vec2 screenPoint) const {
  return {viewport_.x + screenPoint.x * scale_, viewport_.y + (reference_.y - screenPoint.y) * scale_};
}

bool Letterbox::Contains(Vec2 windowPixel) const {
  return windowPixel.x >= viewport_.x && windowPixel.x < viewport_.x + viewport_.width &&
         windowPixel.y >= viewport_.y && windowPixel.y < viewport_.y + viewport_.height;
}

}  // namespace hb
