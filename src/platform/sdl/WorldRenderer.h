// Collects the world as a camera sees it into a draw list (see DrawList): every active mesh
// renderer as a box, quad or mesh instance, blob shadows flat on the ground, world sprites sorted
// far to near, and particles as camera-facing squares that add light. A UI image outside any
// canvas is a picture in the world: a sprite one unit wide (its height by the picture's shape)
// lying in its object's x-y plane, tinted by the image's colour; such pictures are decals on
// surfaces, never over one another, and go before the world's other sprites, grouped by picture.
// Canvases are the UI renderer's.
// Depth is the GL renderer's depth buffer, so nothing here sorts opaque things.
//
// Meshes marked as scenery are drawn by the quality level's share (a fixed share of them, the
// same ones every frame); particles by its particle share. Meshes wholly outside the view (behind
// the camera, past its sides) are left out.
#pragma once

#include <memory>
#include <vector>

#include "platform/scene/Math.h"
#include "platform/scene/Texture2D.h"
#include "platform/sdl/DrawList.h"
#include "platform/sdl/MeshCache.h"
#include "platform/sdl/TextureCache.h"
#include "platform/sdl/WorldProjection.h"

namespace hb {

class BlobShadow;
class Engine;
class GameObject;
class Image;
class MeshRenderer;
class ParticleSystem;
class SpriteRenderer;

class WorldRenderer {
 public:
  WorldRenderer(TextureCache& textures, MeshCache& meshes);

  // Fills `list` with every active renderer of the engine's scenes as `projection` sees them on a
  // viewport of `aspect` (width / height).
  void Collect(Engine& engine, const WorldProjection& projection, float aspect, WorldDrawList& list);
  int InstancesLastFrame() const { return instancesLastFrame_; }

 private:
  struct SpriteQuad {
    float depth;
    int order;
    int sequence;
    unsigned texture;
    std::array<WorldVertex, 4> corners;
  };

  void Visit(GameObject& object);
  void AddMesh(const MeshRenderer& mesh);
  void AddSprite(const SpriteRenderer& sprite);
  void AddImage(const Image& image);
  void AddParticles(const ParticleSystem& particles);
  void AddShadow(const BlobShadow& shadow);
  // Whether any of the sphere at `centre` (world) of `radius` may be seen.
  bool InView(Vec3 centre, float radius) const;
  float Cover(float depth, float radius) const;  // MeshInstance::cover

  TextureCache& textures_;
  MeshCache& meshes_;
  std::shared_ptr<const Texture2D> spark_;   // soft round particle
  std::shared_ptr<const Texture2D> shadow_;  // dark round blur
  // Per collection:
  const WorldProjection* projection_ = nullptr;
  float tanHalfX_ = 1, tanHalfY_ = 1;  // the view's half-widths per unit of depth
  WorldDrawList* list_ = nullptr;
  float sceneryShare_ = 1;
  float particleShare_ = 1;
  struct Run {
    std::size_t begin, end;  // in the opaque list
    float nearest;
    float cover = 0;  // its instances' covers and triangles, summed
    int triangles = 0;
    // A share of the view per triangle that only roads, floors, backdrops and things right in
    // front of the camera reach: more than a thousandth (about 900 pixels at 1280x720).
    bool Broad() const { return cover > 0.001f * static_cast<float>(triangles); }
  };
  std::vector<SpriteQuad> sprites_;
  std::vector<SpriteQuad> decals_;  // world UI images
  std::vector<Run> runs_;
  std::vector<MeshInstance> ordered_;
  std::vector<std::array<WorldVertex, 4>> shadows_;
  int instancesLastFrame_ = 0;
};

}  // namespace hb
