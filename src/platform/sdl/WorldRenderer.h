// Collects the world as a camera sees it into a draw list (see DrawList): every active mesh
// renderer as a box or quad instance, blob shadows flat on the ground, world sprites sorted far to
// near, and particles as camera-facing squares that add light. Depth is the GL renderer's depth
// buffer, so nothing here sorts opaque things.
//
// Meshes marked as scenery are drawn by the quality level's share (a fixed share of them, the
// same ones every frame); particles by its particle share.
#pragma once

#include <memory>
#include <vector>

#include "platform/scene/Math.h"
#include "platform/scene/Texture2D.h"
#include "platform/sdl/DrawList.h"
#include "platform/sdl/TextureCache.h"
#include "platform/sdl/WorldProjection.h"

namespace hb {

class BlobShadow;
class Engine;
class GameObject;
class MeshRenderer;
class ParticleSystem;
class SpriteRenderer;

class WorldRenderer {
 public:
  explicit WorldRenderer(TextureCache& textures);

  // Fills `list` with every active renderer of the engine's scenes as `projection` sees them.
  void Collect(Engine& engine, const WorldProjection& projection, WorldDrawList& list);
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
  void AddParticles(const ParticleSystem& particles);
  void AddShadow(const BlobShadow& shadow);

  TextureCache& textures_;
  std::shared_ptr<const Texture2D> spark_;   // soft round particle
  std::shared_ptr<const Texture2D> shadow_;  // dark round blur
  // Per collection:
  const WorldProjection* projection_ = nullptr;
  WorldDrawList* list_ = nullptr;
  float sceneryShare_ = 1;
  float particleShare_ = 1;
  std::vector<SpriteQuad> sprites_;
  std::vector<std::array<WorldVertex, 4>> shadows_;
  int instancesLastFrame_ = 0;
};

}  // namespace hb
