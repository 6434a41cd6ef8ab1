// A surface description shared by the renderers that use it: a colour and an optional main
// texture. Materials are shared values: renderers hold std::shared_ptr<Material>, so changing the
// colour of a shared material changes every renderer that uses it.
#pragma once

#include <memory>
#include <string>

#include "platform/scene/Math.h"
#include "platform/scene/Texture2D.h"

namespace hb {

class Material {
 public:
  Material() = default;
  explicit Material(Color color, std::string name = {}) : color_(color), name_(std::move(name)) {}

  Color GetColor() const { return color_; }
  void SetColor(Color color) { color_ = color; }
  const std::shared_ptr<Texture2D>& MainTexture() const { return mainTexture_; }
  void SetMainTexture(std::shared_ptr<Texture2D> texture) { mainTexture_ = std::move(texture); }
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

 private:
  Color color_;
  std::shared_ptr<Texture2D> mainTexture_;
  std::string name_;
};

}  // namespace hb
