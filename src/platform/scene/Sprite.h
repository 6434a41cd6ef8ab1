// A rectangle of a texture with a pivot, as UI images and world sprites draw it. Sprites share
// their texture; a sprite is a small value. A sprite made for nine-slice drawing (panels,
// buttons) has a border: the pixels from each edge that keep their size while the middle
// stretches (see ImageType::Sliced).
#pragma once

#include <memory>
#include <string>

#include "platform/scene/Math.h"
#include "platform/scene/Texture2D.h"

namespace hb {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

// Pixels of a sprite's rect, from each of its edges, that a sliced image does not stretch.
struct SpriteBorder {
  float left = 0, bottom = 0, right = 0, top = 0;
  bool Empty() const { return left <= 0 && bottom <= 0 && right <= 0 && top <= 0; }
  friend bool operator==(const SpriteBorder&, const SpriteBorder&) = default;
};

class Sprite {
 public:
  Sprite() = default;
  // `rect` in pixels of the texture (origin top-left); `pivot` in 0..1 of the rect.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<const Texture2D> texture, Rect rect, Vec2 pivot = {0.5f, 0.5f},
                                        std::string name = {}, SpriteBorder border = {}) {
    auto sprite = std::make_shared<Sprite>();
    sprite->texture_ = std::move(texture);
    sprite->rect_ = rect;
    sprite->pivot_ = pivot;
    sprite->name_ = std::move(name);
    sprite->border_ = border;
    return sprite;
  }
  // The whole texture.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<const Texture2D> texture, std::string name = {}) {
    Rect whole{0, 0, texture ? static_cast<float>(texture->width()) : 0.0f,
               texture ? static_cast<float>(texture->height()) : 0.0f};
    return Create(std::move(texture), whole, {0.5f, 0.5f}, std::move(name));
  }

  const std::shared_ptr<const Texture2D>& texture() const { return texture_; }
  Rect rect() const { return rect_; }
  Vec2 pivot() const { return pivot_; }
  const std::string& name() const { return name_; }
  SpriteBorder border() const { return border_; }

 private:
  std::shared_ptr<const Texture2D> texture_;
  Rect rect_;
  Vec2 pivot_{0.5f, 0.5f};
  std::string name_;
  SpriteBorder border_;
};

}  // namespace hb
