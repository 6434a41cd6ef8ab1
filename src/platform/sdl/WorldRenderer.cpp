#include "platform/sdl/WorldRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/scene/Engine.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/ParticleSystem.h"
#include "platform/scene/QualitySettings.h"
#include "platform/scene/SpriteRenderer.h"

namespace hb {
namespace {

Vec3 Normalized(Vec3 v) {
  float length = v.Length();
  return length > 0 ? v * (1.0f / length) : v;
}

Color Shade(Color c, float light) { return {c.r * light, c.g * light, c.b * light, c.a}; }

std::shared_ptr<const Texture2D> MakeDisc() {
  constexpr int kSize = 32;
  auto disc = std::make_shared<Texture2D>(kSize, kSize, "particle disc");
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      float dx = (x + 0.5f) / kSize * 2 - 1, dy = (y + 0.5f) / kSize * 2 - 1;
      float r = std::sqrt(dx * dx + dy * dy);
      disc->SetPixel(x, y, {1, 1, 1, std::clamp((1 - r) * 3, 0.0f, 1.0f)});
    }
  return disc;
}

// Faces of the unit box as corner indices (corner bit 0 = +x, bit 1 = +y, bit 2 = +z), wound so
// that the cross product of the first two edges points outwards.
constexpr std::array<std::array<int, 4>, 6> kBoxFaces{{
    {0, 2, 3, 1},  // -z (front, towards a camera behind the box)
    {4, 5, 7, 6},  // +z
    {0, 4, 6, 2},  // -x
    {1, 3, 7, 5},  // +x
    {2, 6, 7, 3},  // +y (top)
    {0, 1, 5, 4},  // -y
}};
constexpr std::array<Vec2, 4> kFaceUv{{{0, 1}, {0, 0}, {1, 0}, {1, 1}}};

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
};

}  // namespace

WorldRenderer::WorldRenderer(TextureCache& textures) : textures_(textures), disc_(MakeDisc()) {}

void WorldRenderer::Draw(Engine& engine, const WorldProjection& projection, Painter& painter) {
  polygons_.clear();
  for (Scene* scene : {&engine.ActiveScene(), &engine.PersistentScene()})
    for (GameObject* root : scene->RootObjects()) Collect(*root, projection);
  std::stable_sort(polygons_.begin(), polygons_.end(), [](const Polygon& a, const Polygon& b) {
    if (a.depth != b.depth) return a.depth > b.depth;
    if (a.order != b.order) return a.order < b.order;
    return a.sequence < b.sequence;
  });
  for (const Polygon& polygon : polygons_) painter.DrawPolygon(polygon.vertices, polygon.texture.texture, polygon.texture.opaque);
  polygonsLastFrame_ = static_cast<int>(polygons_.size());
}

void WorldRenderer::Collect(GameObject& object, const WorldProjection& projection) {
  if (!object.ActiveInHierarchy()) return;  // thousands of inactive columns cost nothing
  for (const auto& component : object.Components()) {
    if (component->IsDestroyed() || !component->Enabled()) continue;
    if (auto* mesh = dynamic_cast<const MeshRenderer*>(component.get())) AddMesh(*mesh, projection);
    else if (auto* sprite = dynamic_cast<const SpriteRenderer*>(component.get())) AddSprite(*sprite, projection);
    else if (auto* particles = dynamic_cast<const ParticleSystem*>(component.get())) AddParticles(*particles, projection);
  }
  for (int i = 0; i < object.ChildCount(); ++i) Collect(*object.GetChild(i), projection);
}

void WorldRenderer::Add(std::vector<PaintVertex> vertices, float depth, int order, CachedTexture texture) {
  if (vertices.empty()) return;
  polygons_.push_back({depth, order, static_cast<int>(polygons_.size()), texture, std::move(vertices)});
}

void WorldRenderer::AddMesh(const MeshRenderer& mesh, const WorldProjection& projection) {
  LocalToWorld t(mesh.GetGameObject().GetTransform());
  Color color = mesh.SharedMaterial() ? mesh.SharedMaterial()->GetColor() : Color{};
  CachedTexture texture = mesh.SharedMaterial() ? textures_.Get(mesh.SharedMaterial()->MainTexture()) : CachedTexture{};
  if (color.a <= 0) return;

  if (mesh.Shape() == MeshShape::Quad) {
    // Unlit and seen from both sides: quads are backdrops and strips, drawn as authored.
    std::array<WorldVertex, 4> quad{{{t({-0.5f, -0.5f, 0}), {0, 1}},
                                     {t({-0.5f, 0.5f, 0}), {0, 0}},
                                     {t({0.5f, 0.5f, 0}), {1, 0}},
                                     {t({0.5f, -0.5f, 0}), {1, 1}}}};
    float depth = 0;
    std::vector<PaintVertex> projected = projection.Project(quad, color, &depth);
    Add(std::move(projected), depth, 0, texture);
    return;
  }

  std::array<Vec3, 8> corners;
  for (int i = 0; i < 8; ++i)
    corners[i] = t({(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f});
  Vec3 toLight = Normalized(-kLightDirection);
  const bool shading = QualitySettings::Active().Current().faceShading;
  bool mirrored = Vec3::Dot(Vec3::Cross(t.x, t.y), t.z) < 0;
  for (const auto& face : kBoxFaces) {
    Vec3 a = corners[face[0]], b = corners[face[1]], c = corners[face[2]];
    Vec3 normal = Normalized(Vec3::Cross(b - a, c - b));
    // A mirrored transform (negative scale) turns the winding inside out.
    if (mirrored) normal = -normal;
    Vec3 centre = (corners[face[0]] + corners[face[2]]) * 0.5f;
    Vec3 toFace = projection.GetLens().orthographic ? projection.Forward() : centre - projection.CameraPosition();
    if (Vec3::Dot(normal, toFace) >= 0) continue;  // faces away from the camera
    // Low quality levels draw boxes in flat colours.
    float light = shading ? kAmbient + (1 - kAmbient) * std::max(0.0f, Vec3::Dot(normal, toLight)) : 1.0f;
    std::array<WorldVertex, 4> quad;
    for (int k = 0; k < 4; ++k) quad[k] = {corners[face[k]], kFaceUv[k]};
    float depth = 0;
    std::vector<PaintVertex> projected = projection.Project(quad, Shade(color, light), &depth);
    Add(std::move(projected), depth, 0, texture);
  }
}

void WorldRenderer::AddSprite(const SpriteRenderer& renderer, const WorldProjection& projection) {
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
  std::array<WorldVertex, 4> quad{{{t({left, bottom, 0}), {u0, v1}},
                                   {t({left, bottom + h, 0}), {u0, v0}},
                                   {t({left + w, bottom + h, 0}), {u1, v0}},
                                   {t({left + w, bottom, 0}), {u1, v1}}}};
  float depth = 0;
  std::vector<PaintVertex> projected = projection.Project(quad, renderer.GetColor(), &depth);
  Add(std::move(projected), depth, renderer.SortingOrder(), textures_.Get(sprite->texture()));
}

void WorldRenderer::AddParticles(const ParticleSystem& particles, const WorldProjection& projection) {
  CachedTexture disc = textures_.Get(disc_);
  // The quality level's share of the particles, spread evenly over the system's list.
  const float density = std::clamp(QualitySettings::Active().Current().particleDensity, 0.0f, 1.0f);
  float shown = 0;
  for (const Particle& p : particles.Particles()) {
    const float before = shown;
    shown += density;
    if (std::floor(shown) == std::floor(before)) continue;
    Vec3 view = projection.ToView(p.position);
    if (view.z < projection.GetLens().nearPlane || view.z > projection.GetLens().farPlane) continue;
    Vec2 centre = projection.ViewToScreen(view);
    float half = p.size * 0.5f * projection.ScreenScaleAt(view.z);
    if (half <= 0 || p.color.a <= 0) continue;
    std::vector<PaintVertex> square{{{centre.x - half, centre.y - half}, p.color, {0, 1}},
                                    {{centre.x + half, centre.y - half}, p.color, {1, 1}},
                                    {{centre.x + half, centre.y + half}, p.color, {1, 0}},
                                    {{centre.x - half, centre.y + half}, p.color, {0, 0}}};
    Add(std::move(square), view.z, 0, disc);
  }
}

}  // namespace hb
