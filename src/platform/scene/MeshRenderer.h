// Draws a unit mesh (a box by default, or a quad facing -z) scaled by the object's transform,
// with a material.
//
//   SharedMaterial()      the material as authored, possibly shared with other renderers
//   GetMaterial()         this renderer's own copy, made from the shared one on first use, so a
//                         change through it touches only this renderer
#pragma once

#include <memory>

#include "platform/scene/Component.h"
#include "platform/scene/Material.h"

namespace hb {

enum class MeshShape { Box, Quad };

class MeshRenderer : public Component {
 public:
  MeshRenderer() = default;
  explicit MeshRenderer(std::shared_ptr<Material> material, MeshShape shape = MeshShape::Box)
      : material_(std::move(material)), shape_(shape) {}

  const std::shared_ptr<Material>& SharedMaterial() const { return material_; }
  void SetSharedMaterial(std::shared_ptr<Material> material) {
    material_ = std::move(material);
    ownsCopy_ = false;
  }
  Material& GetMaterial() {
    if (!ownsCopy_) {
      material_ = material_ ? std::make_shared<Material>(*material_) : std::make_shared<Material>();
      ownsCopy_ = true;
    }
    return *material_;
  }

  MeshShape Shape() const { return shape_; }
  void SetShape(MeshShape shape) { shape_ = shape; }
  // Decoration, not gameplay: the renderer draws the quality level's share of scenery (with
  // everything under it).
  bool Scenery() const { return scenery_; }
  void SetScenery(bool on) { scenery_ = on; }

 private:
  std::shared_ptr<Material> material_;
  bool ownsCopy_ = false;
  MeshShape shape_ = MeshShape::Box;
  bool scenery_ = false;
};

}  // namespace hb
