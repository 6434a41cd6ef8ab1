// Draws a sprite in the world at its object's transform (one sprite pixel is 1/100 world unit),
// tinted by a colour, optionally mirrored.
#pragma once

#include <memory>

#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "platform/scene/Sprite.h"

namespace hb {

class SpriteRenderer : public Component {
 public:
  SpriteRenderer() = default;
  explicit SpriteRenderer(std::shared_ptr<Sprite> sprite, Color color = {})
      : sprite_(std::move(sprite)), color_(color) {}

  const std::shared_ptr<Sprite>& GetSprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }
  Color GetColor() const { return color_; }
  void SetColor(Color color) { color_ = color; }
  bool FlipX() const { return flipX_; }
  void SetFlipX(bool flip) { flipX_ = flip; }
  bool FlipY() const { return flipY_; }
  void SetFlipY(bool flip) { flipY_ = flip; }
  int SortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }

  static constexpr float kPixelsPerUnit = 100;

 private:
  std::shared_ptr<Sprite> sprite_;
  Color color_;
  bool flipX_ = false;
  bool flipY_ = false;
  int sortingOrder_ = 0;
};

}  // namespace hb
