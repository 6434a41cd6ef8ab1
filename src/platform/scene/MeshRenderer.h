// Draws a mesh scaled by the object's transform, with a material: a unit box by default, a unit
// quad facing -z, or a mesh of its own (see Mesh), whose vertex colours the material's colour
// multiplies. Boxes and meshes are lit, quads drawn as authored, unless told otherwise.
//
//   SharedMaterial()      the material as authored, possibly shared with other renderers
//   GetMaterial()         this renderer's own copy, made from the shared one on first use, so a
//                         change through it touches only this renderer
#pragma once

#include <memory>
#include <optional>

#include "platform/scene/Component.h"
#include "platform/scene/Material.h"
#include "platform/scene/Mesh.h"

namespace hb {

enum class MeshShape { Box, Quad };

class MeshRenderer : public Component {
 public:
  MeshRenderer() = default;
  explicit MeshRenderer(std::shared_ptr<Material> material, MeshShape shape = MeshShape::Box)
      : material_(std::move(material)), shape_(shape) {}
  MeshRenderer(std::shared_ptr<Material> material, std::shared_ptr<const Mesh> mesh)
      : material_(std::move(material)), mesh_(std::move(mesh)) {}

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
  // A mesh of its own, drawn instead of the shape; none draws the shape.
  const std::shared_ptr<const Mesh>& GetMesh() const { return mesh_; }
  void SetMesh(std::shared_ptr<const Mesh> mesh) { mesh_ = std::move(mesh); }
  // Lit by the world's light, or drawn in its own colours (glowing trims, painted backdrops).
  bool Lit() const { return lit_.value_or(mesh_ || shape_ == MeshShape::Box); }
  void SetLit(bool on) { lit_ = on; }
  // Decoration, not gameplay: the renderer draws the quality level's share of scenery (with
  // everything under it).
  bool Scenery() const { return scenery_; }
  void SetScenery(bool on) { scenery_ = on; }

 private:
  std::shared_ptr<Material> material_;
  bool ownsCopy_ = false;
  MeshShape shape_ = MeshShape::Box;
  std::shared_ptr<const Mesh> mesh_;
  std::optional<bool> lit_;
  bool scenery_ = false;
};

}  // namespace hb
