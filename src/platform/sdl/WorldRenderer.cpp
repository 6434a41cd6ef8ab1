#include "platform/sdl/WorldRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/scene/BlobShadow.h"
#include "platform/scene/Engine.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/ParticleSystem.h"
#include "platform/scene/QualitySettings.h"
#include "platform/scene/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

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

// An object's local-to-world map, read once: TransformPoint(p) is position + rotation * (scale * p),
// so the world position, rotation and scale (each a walk up the whole chain) give every point.
struct LocalToWorld {
  Vec3 origin, x, y, z;
  explicit LocalToWorld(const Transform& t) : LocalToWorld(t.Position(), t.Rotation(), t.LossyScale()) {}
  LocalToWorld(Vec3 position, const Quaternion& rotation, Vec3 scale)
      : origin(position),
        x(rotation * Vec3{scale.x, 0, 0}),
        y(rotation * Vec3{0, scale.y, 0}),
        z(rotation * Vec3{0, 0, scale.z}) {}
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

WorldRenderer::WorldRenderer(TextureCache& textures, MeshCache& meshes)
    : textures_(textures),
      meshes_(meshes),
      spark_(MakeRound("particle", [](float r) { return (1 - r) * 2.5f; })),
      shadow_(MakeRound("blob shadow", [](float r) { return r >= 1 ? 0.0f : (1 - r * r) * (1 - r * r); })) {}

void WorldRenderer::Collect(Engine& engine, const WorldProjection& projection, float aspect, WorldDrawList& list) {
  projection_ = &projection;
  tanHalfY_ = std::tan(std::clamp(projection.GetLens().fieldOfView, 1.0f, 179.0f) * 0.5f * Quaternion::kDegToRad);
  tanHalfX_ = tanHalfY_ * (aspect > 0 ? aspect : 1);
  list_ = &list;
  const QualityLevel& quality = QualitySettings::Active().Current();
  sceneryShare_ = std::clamp(quality.sceneryDensity, 0.0f, 1.0f);
  particleShare_ = std::clamp(quality.particleDensity, 0.0f, 1.0f);
  sprites_.clear();
  decals_.clear();
  shadows_.clear();
  list.Clear();
  for (Scene* scene : {&engine.ActiveScene(), &engine.PersistentScene()})
    for (GameObject* root : scene->RootObjects()) Visit(*root);

  // Opaque instances in runs that share a mesh, a winding, a texture and lighting: one draw call each. A
  // run goes by the nearest far side among its instances, so things in front are drawn before the
  // floors and backdrops behind them (whose hidden parts the depth test then skips). Broad runs go
  // first all the same: a software rasteriser starts on what it has been given while this thread
  // shades and bins the rest, and theirs is most of the frame's pixels for few triangles. What they
  // lose to the depth test (the little of a road or a backdrop that nearer things hide) costs less.
  auto runOrder = [](const MeshInstance& a, const MeshInstance& b) {
    if (a.kind != b.kind) return a.kind < b.kind;
    if (a.vertexArray != b.vertexArray) return a.vertexArray < b.vertexArray;
    if (a.mirrored != b.mirrored) return a.mirrored < b.mirrored;
    if (a.texture != b.texture) return a.texture < b.texture;
    return a.lit < b.lit;
  };
  std::stable_sort(list.opaque.begin(), list.opaque.end(), runOrder);
  runs_.clear();
  for (std::size_t i = 0; i < list.opaque.size(); ++i) {
    const MeshInstance& m = list.opaque[i];
    if (i == 0 || !list.opaque[i - 1].SameRun(m)) runs_.push_back({i, i, m.farDepth});
    Run& run = runs_.back();
    run.end = i + 1;
    run.nearest = std::min(run.nearest, m.farDepth);
    run.cover += m.cover;
    run.triangles += m.Triangles();
  }
  std::stable_sort(runs_.begin(), runs_.end(), [](const Run& a, const Run& b) {
    if (a.Broad() != b.Broad()) return a.Broad();
    return a.nearest < b.nearest;
  });
  ordered_.clear();
  for (const Run& run : runs_) {
    ordered_.insert(ordered_.end(), list.opaque.begin() + static_cast<std::ptrdiff_t>(run.begin),
                    list.opaque.begin() + static_cast<std::ptrdiff_t>(run.end));
    if (run.Broad()) list.broadOpaque = ordered_.size();
  }
  list.opaque.swap(ordered_);
  std::stable_sort(list.transparent.begin(), list.transparent.end(),
                   [](const MeshInstance& a, const MeshInstance& b) { return a.viewDepth > b.viewDepth; });
  // Pictures lying on surfaces do not overlap one another: grouped by picture, one draw each.
  std::stable_sort(decals_.begin(), decals_.end(),
                   [](const SpriteQuad& a, const SpriteQuad& b) { return a.texture < b.texture; });
  for (const SpriteQuad& d : decals_) list.AddQuad(d.corners, d.texture, Blend::Alpha);
  // Shadows darken the ground and the pictures on it, so they come after the pictures; sprites
  // far to near; particles last.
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
  std::stable_partition(list.batches.begin(), list.batches.end(),
                        [](const WorldBatch& b) { return b.blend != Blend::Additive; });
}

void WorldRenderer::Visit(GameObject& object) {
  if (!object.ActiveInHierarchy()) return;  // thousands of inactive columns cost nothing
  if (object.GetComponent<Canvas>() != nullptr) return;
  for (const auto& component : object.Components()) {
    if (component->IsDestroyed() || !component->Enabled()) continue;
    if (auto* mesh = dynamic_cast<const MeshRenderer*>(component.get()))
      AddMesh(*mesh);
    else if (auto* sprite = dynamic_cast<const SpriteRenderer*>(component.get()))
      AddSprite(*sprite);
    else if (auto* image = dynamic_cast<const Image*>(component.get()))
      AddImage(*image);
    else if (auto* particles = dynamic_cast<const ParticleSystem*>(component.get()))
      AddParticles(*particles);
    else if (auto* shadow = dynamic_cast<const BlobShadow*>(component.get()))
      AddShadow(*shadow);
  }
  for (int i = 0; i < object.ChildCount(); ++i) Visit(*object.GetChild(i));
}

void WorldRenderer::AddMesh(const MeshRenderer& mesh) {
  const std::shared_ptr<Material>& material = mesh.SharedMaterial();
  Color color = material ? material->GetColor() : Color{};
  if (color.a <= 0) return;
  if (sceneryShare_ < 1 && IsScenery(mesh.GetGameObject()) && SceneryRank(mesh.GetGameObject()) >= sceneryShare_)
    return;
  CachedMesh custom;
  if (mesh.GetMesh()) {
    custom = meshes_.Get(mesh.GetMesh());
    if (custom.vertexArray == 0) return;
  }
  LocalToWorld t(mesh.GetGameObject().GetTransform());
  const float radius =
      std::max({t.x.Length(), t.y.Length(), t.z.Length()}) * (custom.vertexArray != 0 ? custom.radius : 0.87f);
  if (!InView(t.origin, radius)) return;
  CachedTexture texture = textures_.Get(material ? material->MainTexture() : nullptr);
  const float depth = projection_->ToView(t.origin).z;
  MeshInstance instance{.model = t.Matrix(),
                        .color = color,
                        .texture = texture.texture,
                        .textured = texture.texture != textures_.White(),
                        .kind = custom.vertexArray != 0           ? MeshKind::Custom
                                : mesh.Shape() == MeshShape::Quad ? MeshKind::Quad
                                                                  : MeshKind::Box,
                        .vertexArray = custom.vertexArray,
                        .indexCount = custom.indexCount,
                        .doubleSided = custom.doubleSided,
                        .normals = custom.normals,
                        .lit = mesh.Lit(),
                        .mirrored = Vec3::Dot(Vec3::Cross(t.x, t.y), t.z) < 0,
                        .viewDepth = depth,
                        .farDepth = depth + radius,
                        .cover = Cover(depth, radius)};
  if (color.a >= 1 && texture.opaque)
    list_->opaque.push_back(instance);
  else
    list_->transparent.push_back(instance);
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
  Color c = renderer.GetColor();
  if (c.a <= 0) return;  // faded out: nothing to add
  LocalToWorld t(renderer.GetGameObject().GetTransform());
  SpriteQuad quad{projection_->ToView(t.origin).z,
                  renderer.SortingOrder(),
                  static_cast<int>(sprites_.size()),
                  textures_.Get(sprite->texture()).texture,
                  {Vertex(t({left, bottom, 0}), u0, v1, c), Vertex(t({left + w, bottom, 0}), u1, v1, c),
                   Vertex(t({left + w, bottom + h, 0}), u1, v0, c), Vertex(t({left, bottom + h, 0}), u0, v0, c)}};
  sprites_.push_back(quad);
}

float WorldRenderer::Cover(float depth, float radius) const {
  const WorldProjection::Lens& lens = projection_->GetLens();
  if (lens.orthographic) return 0;
  // The sphere's height on the view at its near side, squared: its share of the view's area, roughly.
  const float share = radius / (std::max(depth - radius, lens.nearPlane) * tanHalfY_);
  return std::min(share * share, 1.0f);
}

bool WorldRenderer::InView(Vec3 centre, float radius) const {
  const WorldProjection::Lens& lens = projection_->GetLens();
  if (lens.orthographic) return true;
  const Vec3 v = projection_->ToView(centre);
  if (v.z + radius < lens.nearPlane || v.z - radius > lens.farPlane) return false;
  // Beyond a side plane by more than the radius (measured square to the plane).
  auto beyond = [&](float across, float tanHalf) {
    return std::abs(across) - v.z * tanHalf > radius * std::sqrt(1 + tanHalf * tanHalf);
  };
  return !beyond(v.x, tanHalfX_) && !beyond(v.y, tanHalfY_);
}

void WorldRenderer::AddImage(const Image& image) {
  const auto& sprite = image.GetSprite();
  const Color c = image.GetColor();
  if (c.a <= 0) return;
  std::shared_ptr<const Texture2D> texture = sprite ? sprite->texture() : nullptr;
  Rect r = sprite ? sprite->rect() : Rect{};
  float u0 = 0, u1 = 1, v0 = 0, v1 = 1, h = 1;
  if (texture && r.width > 0 && r.height > 0 && texture->width() > 0 && texture->height() > 0) {
    u0 = r.x / texture->width(), u1 = (r.x + r.width) / texture->width();
    v0 = r.y / texture->height(), v1 = (r.y + r.height) / texture->height();
    h = r.height / r.width;
  }
  LocalToWorld t(image.GetGameObject().GetTransform());
  if (!InView(t.origin, std::max({t.x.Length(), t.y.Length() * h}))) return;
  SpriteQuad quad{projection_->ToView(t.origin).z,
                  0,
                  static_cast<int>(decals_.size()),
                  textures_.Get(texture).texture,
                  {Vertex(t({-0.5f, -h / 2, 0}), u0, v1, c), Vertex(t({0.5f, -h / 2, 0}), u1, v1, c),
                   Vertex(t({0.5f, h / 2, 0}), u1, v0, c), Vertex(t({-0.5f, h / 2, 0}), u0, v0, c)}};
  decals_.push_back(quad);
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
