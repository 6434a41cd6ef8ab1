#include "scenes/UiKit.h"

#include <cmath>

#include "platform/io/SpriteLibrary.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace hb::scenes::ui {
namespace {

// The picture among `names` whose shape (width over height) is closest to `size`'s: a renderer
// that cannot slice stretches it, and a close shape keeps its corners round there too.
std::shared_ptr<hb::Sprite> ClosestShape(const hb::GameObject& any, std::initializer_list<const char*> names,
                                         hb::Vec2 size) {
  std::shared_ptr<hb::Sprite> best;
  float bestDistance = 0;
  const float want = size.y > 0 ? std::log(size.x / size.y) : 0;
  for (const char* name : names) {
    std::shared_ptr<hb::Sprite> sprite = Art(any, name);
    if (!sprite || sprite->rect().height <= 0) continue;
    const float distance = std::abs(std::log(sprite->rect().width / sprite->rect().height) - want);
    if (!best || distance < bestDistance) best = sprite, bestDistance = distance;
  }
  return best;
}

}  // namespace

std::shared_ptr<hb::Sprite> Art(const hb::GameObject& any, const std::string& name) {
  return hb::SpriteLibrary::Of(any.GetEngine()).Get(name);
}

void Card(hb::Image& image, hb::Vec2 size, float alpha) {
  std::shared_ptr<hb::Sprite> sprite = ClosestShape(image.GetGameObject(), {"panel", "panel_tall", "panel_wide"}, size);
  image.SetSprite(sprite);
  image.SetType(hb::ImageType::Sliced);
  image.SetColor(sprite ? hb::Color{1, 1, 1, alpha}
                        : hb::Color{kPlainCard.r, kPlainCard.g, kPlainCard.b, kPlainCard.a * alpha});
}

void Face(hb::Image& image, hb::Vec2 size, hb::Color colour) {
  std::shared_ptr<hb::Sprite> sprite = ClosestShape(image.GetGameObject(), {"button", "button_square"}, size);
  image.SetSprite(sprite);
  image.SetType(hb::ImageType::Sliced);
  image.SetColor(colour);
}

hb::Image& Icon(hb::GameObject& parent, std::string name, const std::string& sprite, hb::Vec2 position, hb::Vec2 size,
                hb::Color tint) {
  hb::GameObject& object = parent.GetScene().CreateObject(std::move(name), &parent);
  auto& rect = object.AddComponent<hb::RectTransform>();
  rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rect.SetAnchoredPosition(position);
  rect.SetSizeDelta(size);
  auto& image = object.AddComponent<hb::Image>(Art(parent, sprite));
  image.SetColor(tint);
  image.SetPreserveAspect(true);
  image.SetRaycastTarget(false);
  // A missing picture leaves nothing rather than a coloured box where the icon would be.
  if (!image.GetSprite()) image.SetColor({0, 0, 0, 0});
  return image;
}

}  // namespace hb::scenes::ui
