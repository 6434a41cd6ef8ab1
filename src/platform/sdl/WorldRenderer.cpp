#include "platform/sdl/WorldRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/scene/Engine.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/ParticleSystem.h"
#include "platform/scene/QualitySettings.h"
#include "platform/scene/SpriteRenderer.h"
#include "platform/scene/BlobShadow.h"

namespace hb {
namespace {

// A round texture whose alpha falls from the centre by `falloff(r)` (r from 0 to 1 at the edge).
template <typename Falloff>
std::shared_ptr<const Texture2D> MakeRound(const char* name, Falloff falloff) {
  constexpr int kSize = 64;
  auto disc = std::make_shared<Texture2D>(kSize, kSize, name);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      float dx = (x + 0.5f) / kSize * 2 - 1, dy = (y + 0.5f) / kSize * 2 - 1;
      float r = std::sqrt(dx * dx + dy * dy);
      disc->SetPixel(x, y, {1, 1, 1, std::clamp(falloff(r), 0.0f, 1.0f)});
    }
  return disc;
}

// An object's local-to-world map, read once: a transform chain is affine, so its origin and the
// images of the three unit axes give every point (each TransformPoint walks the whole chain).
struct LocalToWorld {
  Vec3 origin, x, y, z;
  explicit LocalToWorld(const Transform& t)
      : origin(t.TransformPoint({0, 0, 0})),
        x(t.TransformPoint({1, 0, 0}) - origin),
        y(t.TransformPoint({0, 1, 0}) - origin),
        z(t.TransformPoint({0, 0, 1}) - origin) {}
  Vec3 operator()(Vec3 p) const { return origin + x * p.x + y * p.y + z * p.z; }
  std::array<float, 16> Matrix() const {
    return {x.x, x.y, x.z, 0, y.x, y.y, y.z, 0, z.x, z.y, z.z, 0, origin.x, origin.y, origin.z, 1};
  }
};

WorldVertex Vertex(Vec3 p, float u, float v, Color c) { return {p.x, p.y, p.z, u, v, c.r, c.g, c.b, c.a}; }

// A fixed number in [0, 1) for a scenery object, the same every frame: from its place among its
// siblings and its ancestors' places among theirs (scenery segments keep their places as they
// move), spread by the golden ratio so that any share keeps an even spread of them.
float SceneryRank(const GameObject& object) {
  float key = 0;
  int level = 0;
  for (const GameObject* o = &object; o != nullptr && level < 3; o = o->Parent(), ++level)
    key = key * 13 + static_cast<float>(o->SiblingIndex() + 1);
  float x = 0.6180339f * key;
  return x - std::floor(x);
}

bool IsScenery(const GameObject& object) {
  for (const GameObject* o = &object; o != nullptr; o = o->Parent())
    if (const auto* mesh = o->GetComponent<MeshRenderer>(); mesh != nullptr && mesh->Scenery()) return true;
  return false;
}

}  // namespace

WorldRenderer::WorldRenderer(TextureCache& textures)
    : textures_(textures),
      spark_(MakeRound("particle", [](float r) { return (1 - r) * 2.5f; })),
      shadow_(MakeRound("blob shadow", [](float r) { return r >= 1 ? 0.0f : (1 - r * r) * (1 - r * r); })) {}

void WorldRenderer::Collect(Engine& engine, const WorldProjection& projection, WorldDrawList& list) {
  projection_ = &projection;
  list_ = &list;
  const QualityLevel& quality = QualitySettings::Active().Current();
  sceneryShare_ = std::clamp(quality.sceneryDensity, 0.0f, 1.0f);
  particleShare_ = std::clamp(quality.particleDensity, 0.0f, 1.0f);
  sprites_.clear();
  shadows_.clear();
  list.Clear();
  for (Scene* scene : {&engine.ActiveScene(), &engine.PersistentScene()})
    for (GameObject* root : scene->RootObjects()) Visit(*root);

  // Opaque instances in runs that share a mesh, a winding and a texture: one draw call each.
  std::stable_sort(list.opaque.begin(), list.opaque.end(), [](const MeshInstance& a, const MeshInstance& b) {
    if (a.kind != b.kind) return a.kind < b.kind;
    if (a.mirrored != b.mirrored) return a.mirrored < b.mirrored;
    return a.texture < b.texture;
  });
  std::stable_sort(list.transparent.begin(), list.transparent.end(),
                   [](const MeshInstance& a, const MeshInstance& b) { return a.viewDepth > b.viewDepth; });
  // Shadows lie on the ground under everything blended; sprites far to near; particles last.
  const unsigned shadow = textures_.Get(shadow_).texture;
  for (const auto& corners : shadows_) list.AddQuad(corners, shadow, Blend::Alpha);
  std::stable_sort(sprites_.begin(), sprites_.end(), [](const SpriteQuad& a, const SpriteQuad& b) {
    if (a.depth != b.depth) return a.depth > b.depth;
    if (a.order != b.order) return a.order < b.order;
    return a.sequence < b.sequence;
  });
  for (const SpriteQuad& s : sprites_) list.AddQuad(s.corners, s.texture, Blend::Alpha);
  instancesLastFrame_ = static_cast<int>(list.opaque.size() + list.transparent.size());
  // Particles were collected into their own batches as they came; move them to the end.
  std::stable_partition(list.batches.begin(), list.batches.end(), [](const WorldBatch& b) { return b.blend != Blend::Additive; });
}

void WorldRenderer::Visit(GameObject& object) {
  if (!object.ActiveInHierarchy()) return;  // thousands of inactive columns cost nothing
  for (const auto& component : object.Components()) {
    if (component->IsDestroyed() || !component->Enabled()) continue;
    if (auto* mesh = dynamic_cast<const MeshRenderer*>(component.get())) AddMesh(*mesh);
    else if (auto* sprite = dynamic_cast<const SpriteRenderer*>(component.get())) AddSprite(*sprite);
    else if (auto* particles = dynamic_cast<const ParticleSystem*>(component.get())) AddParticles(*particles);
    else if (auto* shadow = dynamic_cast<const BlobShadow*>(component.get())) AddShadow(*shadow);
  }
  for (int i = 0; i < object.ChildCount(); ++i) Visit(*object.GetChild(i));
}

void WorldRenderer::AddMesh(const MeshRenderer& mesh) {
  const std::shared_ptr<Material>& material = mesh.SharedMaterial();
  Color color = material ? material->GetColor() : Color{};
  if (color.a <= 0) return;
  if (sceneryShare_ < 1 && IsScenery(mesh.GetGameObject()) && SceneryRank(mesh.GetGameObject()) >= sceneryShare_) return;
  CachedTexture texture = textures_.Get(material ? material->MainTexture() : nullptr);
  LocalToWorld t(mesh.GetGameObject().GetTransform());
  MeshInstance instance{.model = t.Matrix(),
                        .color = color,
                        .texture = texture.texture,
                        .kind = mesh.Shape() == MeshShape::Quad ? MeshKind::Quad : MeshKind::Box,
                        // Quads are backdrops and strips, drawn as authored.
                        .lit = mesh.Shape() == MeshShape::Box,
                        .mirrored = Vec3::Dot(Vec3::Cross(t.x, t.y), t.z) < 0,
                        .viewDepth = projection_->ToView(t.origin).z};
  if (color.a >= 1 && texture.opaque) list_->opaque.push_back(instance);
  else list_->transparent.push_back(instance);
}

void WorldRenderer::AddSprite(const SpriteRenderer& renderer) {
  const auto& sprite = renderer.GetSprite();
  if (!sprite || !sprite->texture()) return;
  const Texture2D& texture = *sprite->texture();
  Rect r = sprite->rect();
  if (r.width <= 0 || r.height <= 0 || texture.width() <= 0 || texture.height() <= 0) return;
  float w = r.width / SpriteRenderer::kPixelsPerUnit, h = r.height / SpriteRenderer::kPixelsPerUnit;
  float left = -sprite->pivot().x * w, bottom = -sprite->pivot().y * h;
  float u0 = r.x / texture.width(), u1 = (r.x + r.width) / texture.width();
  float v0 = r.y / texture.height(), v1 = (r.y + r.height) / texture.height();  // v0 is the top row
  if (renderer.FlipX()) std::swap(u0, u1);
  if (renderer.FlipY()) std::swap(v0, v1);
  LocalToWorld t(renderer.GetGameObject().GetTransform());
  Color c = renderer.GetColor();
  SpriteQuad quad{projection_->ToView(t.origin).z, renderer.SortingOrder(), static_cast<int>(sprites_.size()),
                  textures_.Get(sprite->texture()).texture,
                  {Vertex(t({left, bottom, 0}), u0, v1, c), Vertex(t({left + w, bottom, 0}), u1, v1, c),
                   Vertex(t({left + w, bottom + h, 0}), u1, v0, c), Vertex(t({left, bottom + h, 0}), u0, v0, c)}};
  sprites_.push_back(quad);
}

void WorldRenderer::AddParticles(const ParticleSystem& particles) {
  const unsigned spark = textures_.Get(spark_).texture;
  // Squares facing the camera: spanned by its right and up directions.
  const Vec3 right = projection_->Right(), up = projection_->Up();
  // The quality level's share of the particles, spread evenly over the system's list.
  float shown = 0;
  for (const Particle& p : particles.Particles()) {
    const float before = shown;
    shown += particleShare_;
    if (std::floor(shown) == std::floor(before)) continue;
    if (p.size <= 0 || p.color.a <= 0) continue;
    const float half = p.size * 0.5f;
    const Vec3 a = right * half, b = up * half;
    list_->AddQuad({Vertex(p.position - a - b, 0, 1, p.color), Vertex(p.position + a - b, 1, 1, p.color),
                    Vertex(p.position + a + b, 1, 0, p.color), Vertex(p.position - a + b, 0, 0, p.color)},
                   spark, Blend::Additive);
  }
}

void WorldRenderer::AddShadow(const BlobShadow& shadow) {
  const Vec3 ground = shadow.GetTransform().Position() + shadow.offset;
  const float height = shadow.caster ? std::max(0.0f, shadow.caster->GetTransform().Position().y - ground.y) : 0.0f;
  const float r = shadow.RadiusAt(height), alpha = shadow.OpacityAt(height);
  if (r <= 0 || alpha <= 0) return;
  const Color c{0, 0, 0, alpha};
  const Vec3 p = ground + Vec3{0, 0.01f, 0};  // just above the surface it lies on
  shadows_.push_back({Vertex(p + Vec3{-r, 0, -r}, 0, 1, c), Vertex(p + Vec3{r, 0, -r}, 1, 1, c),
                      Vertex(p + Vec3{r, 0, r}, 1, 0, c), Vertex(p + Vec3{-r, 0, r}, 0, 0, c)});
}

}  // namespace hb
