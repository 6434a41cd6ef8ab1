// A UI image: a sprite drawn over the widget's rectangle, tinted by the graphic's colour (a plain
// coloured rectangle without a sprite). A filled image draws only the first `fillAmount` of its
// width (horizontal fill from the left). A sliced image keeps its sprite's border (corners and
// edges) at the sprite's pixel size, one pixel per canvas unit, and stretches only the middle, so
// one rounded panel picture serves panels of every size; a renderer that cannot slice draws it
// stretched like a simple one.
//
//   image.SetSprite(sprite); image.SetNativeSize();   // size = the sprite's pixel size
#pragma once

#include <memory>

#include "platform/scene/Sprite.h"
#include "platform/ui/Graphic.h"

namespace hb {

enum class ImageType { Simple, Filled, Sliced };

class Image : public Graphic {
 public:
  Image() = default;
  explicit Image(std::shared_ptr<Sprite> sprite) : sprite_(std::move(sprite)) {}

  const std::shared_ptr<Sprite>& GetSprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }
  ImageType Type() const { return type_; }
  void SetType(ImageType type) { type_ = type; }
  float FillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount) { fillAmount_ = amount < 0 ? 0 : amount > 1 ? 1 : amount; }
  bool PreserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool on) { preserveAspect_ = on; }
  // Rounded corners of this radius (the widget's own units); 0 keeps them square.
  float CornerRadius() const { return cornerRadius_; }
  void SetCornerRadius(float radius) { cornerRadius_ = radius < 0 ? 0 : radius; }

  // Sets the RectTransform's size to the sprite's pixel size (its anchors meet at anchorMin);
  // nothing without a sprite.
  void SetNativeSize();

 private:
  std::shared_ptr<Sprite> sprite_;
  ImageType type_ = ImageType::Simple;
  float fillAmount_ = 1;
  bool preserveAspect_ = false;
  float cornerRadius_ = 0;
};

}  // namespace hb
