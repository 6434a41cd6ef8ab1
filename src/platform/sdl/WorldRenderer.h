// Draws the world through a camera with the painter's algorithm: every visible face of every
// mesh box, mesh quad, world sprite and particle becomes a projected polygon, and polygons are
// painted from the farthest to the nearest. Box faces are shaded by one directional light so the
// sides of a box read apart from its top.
//
// The sort key of a polygon is its farthest point, not its centre: a long floor is then painted
// before everything standing on it, and a box's back and side faces before its front.
#pragma once

#include <vector>

#include "platform/scene/Math.h"
#include "platform/scene/Texture2D.h"
#include "platform/sdl/Painter.h"
#include "platform/sdl/TextureCache.h"
#include "platform/sdl/WorldProjection.h"

namespace hb {

class Engine;
class GameObject;
class MeshRenderer;
class ParticleSystem;
class SpriteRenderer;

class WorldRenderer {
 public:
  // Light travels along this direction (down, forwards and a little to the left): tops are
  // brightest, the faces towards the camera a little darker, the sides darker still.
  static constexpr Vec3 kLightDirection{0.35f, -0.85f, 0.4f};
  static constexpr float kAmbient = 0.45f;

  explicit WorldRenderer(TextureCache& textures);

  // Paints every active renderer of the engine's scenes as `projection` sees them.
  void Draw(Engine& engine, const WorldProjection& projection, Painter& painter);
  int PolygonsLastFrame() const { return polygonsLastFrame_; }

 private:
  struct Polygon {
    float depth = 0;
    int order = 0;  // sprites' sorting order, then submission order, break depth ties
    int sequence = 0;
    CachedTexture texture;
    std::vector<PaintVertex> vertices;
  };

  void Collect(GameObject& object, const WorldProjection& projection);
  void AddMesh(const MeshRenderer& mesh, const WorldProjection& projection);
  void AddSprite(const SpriteRenderer& sprite, const WorldProjection& projection);
  void AddParticles(const ParticleSystem& particles, const WorldProjection& projection);
  void Add(std::vector<PaintVertex> vertices, float depth, int order, CachedTexture texture);

  TextureCache& textures_;
  std::shared_ptr<const Texture2D> disc_;  // soft round particle
  std::vector<Polygon> polygons_;
  int polygonsLastFrame_ = 0;
};

}  // namespace hb
