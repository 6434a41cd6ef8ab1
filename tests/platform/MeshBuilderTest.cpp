// Meshes built from the solid shapes: every triangle is wound the way the renderer culls (its
// cross product into the solid, as the built-in box's faces are), whatever order the shape's points
// came in, placed, scaled or mirrored; smooth normals point out of the surface.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/scene/MeshBuilder.h"

namespace {

using hb::Mesh;
using hb::MeshBuilder;
using hb::Quaternion;
using hb::Vec2;
using hb::Vec3;

// Every triangle faces away from the shape's inside (`inside(p)`: the point of the shape's core
// nearest p), and every vertex normal that is set points away from it too.
void ExpectOutward(const Mesh& mesh, const std::function<Vec3(Vec3)>& inside, const std::string& what) {
  ASSERT_FALSE(mesh.Empty()) << what;
  const auto& v = mesh.Vertices();
  const auto& idx = mesh.Indices();
  int wrong = 0;
  for (std::size_t i = 0; i < idx.size(); i += 3) {
    const Vec3 a = v[idx[i]].position, b = v[idx[i + 1]].position, c = v[idx[i + 2]].position;
    const Vec3 inward = Vec3::Cross(b - a, c - a);
    if (inward.Length() < 1e-9f) continue;  // a sliver where a fan meets its centre
    const Vec3 middle = (a + b + c) * (1.0f / 3);
    if (Vec3::Dot(inward, middle - inside(middle)) >= 0) ++wrong;
  }
  EXPECT_EQ(wrong, 0) << what << ": triangles wound inside out";
  int away = 0;
  for (const hb::MeshVertex& vertex : v)
    if (vertex.normal.Length() > 0.5f && Vec3::Dot(vertex.normal, vertex.position - inside(vertex.position)) < 0)
      ++away;
  EXPECT_EQ(away, 0) << what << ": normals pointing in";
}

TEST(MeshBuilder, EveryShapeIsWoundOutwardsWhateverItsPointsOrderOrPlacement) {
  const std::vector<Vec2> clockwise = [] {
    std::vector<Vec2> c = MeshBuilder::Circle(1, 12);
    return std::vector<Vec2>(c.rbegin(), c.rend());
  }();
  struct Case {
    const char* name;
    std::function<void(MeshBuilder&)> build;
    std::function<Vec3(Vec3)> inside;
  };
  auto point = [](Vec3 c) { return [c](Vec3) { return c; }; };
  const Case cases[] = {
      {"box",
       [](MeshBuilder& b) {
         b.Box({1, 2, 3}, {2, 1, 0.5f});
       },
       point({1, 2, 3})},
      {"slab, points counter-clockwise", [](MeshBuilder& b) { b.Slab(MeshBuilder::Circle(1, 12), 0, 1, 0.2f, 3); },
       point({0, 0.5f, 0})},
      {"slab, points clockwise, faceted", [&](MeshBuilder& b) { b.Slab(clockwise, -1, 1, 0, 0, false); },
       point({0, 0, 0})},
      {"rounded slab", [](MeshBuilder& b) { b.Slab(MeshBuilder::RoundedRect(3, 1, 0.3f), 0, 0.5f, 0.1f); },
       [](Vec3 p) {
         return Vec3{std::clamp(p.x, -1.0f, 1.0f), 0.25f, 0};
       }},
      {"torus",
       [](MeshBuilder& b) {
         b.Torus({0, 0, 0}, 2, 0.5f);
       },
       [](Vec3 p) {
         const float r = std::sqrt(p.x * p.x + p.z * p.z);
         return Vec3{p.x * 2 / r, 0, p.z * 2 / r};
       }},
      {"loft",
       [](MeshBuilder& b) {
         std::vector<MeshBuilder::Section> tube;
         for (float z : {-1.0f, 0.0f, 1.0f}) {
           MeshBuilder::Section s;
           for (Vec2 p : MeshBuilder::Circle(z == 0 ? 0.6f : 0.4f, 10)) s.loop.push_back({p.x, p.y, z});
           tube.push_back(s);
         }
         b.Loft(tube);
       },
       point({0, 0, 0})},
      {"slab placed, turned and mirrored",
       [](MeshBuilder& b) {
         b.Place({5, 0, 0}, Quaternion::AngleAxis(90, {0, 0, 1}), {-1, 2, 1})
             .Slab(MeshBuilder::Circle(1, 10), -0.5f, 0.5f, 0.1f);
       },
       point({5, 0, 0})},
  };
  for (const Case& c : cases) {
    MeshBuilder builder(c.name);
    c.build(builder);
    ExpectOutward(builder.Peek(), c.inside, c.name);
  }
}

TEST(MeshBuilder, ASlabFillsItsOutlineFromFootToTopAndItsTopUvSpanIt) {
  MeshBuilder b;
  b.Paint({1, 0, 0, 1}, {0, 1, 0, 1}).Slab(MeshBuilder::RoundedRect(2, 1, 0.25f), -0.9f, -0.2f, 0.1f);
  Vec3 min, max;
  b.Peek().Bounds(min, max);
  EXPECT_NEAR(min.x, -1, 1e-5f);
  EXPECT_NEAR(max.x, 1, 1e-5f);
  EXPECT_NEAR(min.z, -0.5f, 1e-5f);
  EXPECT_NEAR(max.z, 0.5f, 1e-5f);
  EXPECT_NEAR(min.y, -0.9f, 1e-5f);
  EXPECT_NEAR(max.y, -0.2f, 1e-5f);
  // The top is painted its own colour, its uv from (0, 0) at the far left to (1, 1) near right.
  float uMin = 1, uMax = 0, vMin = 1, vMax = 0;
  for (const hb::MeshVertex& v : b.Peek().Vertices()) {
    if (v.normal.y < 0.999f || std::abs(v.position.y + 0.2f) > 1e-5f) continue;
    EXPECT_EQ(v.color, (hb::Color{0, 1, 0, 1}));
    uMin = std::min(uMin, v.uv.x), uMax = std::max(uMax, v.uv.x), vMin = std::min(vMin, v.uv.y),
    vMax = std::max(vMax, v.uv.y);
    if (v.position.z > 0.39f && std::abs(v.position.x) < 0.01f) {
      EXPECT_LT(v.uv.y, 0.2f) << "the far edge is the picture's top";
    }
  }
  EXPECT_LT(uMin, 0.1f);
  EXPECT_GT(uMax, 0.9f);
  EXPECT_LT(vMin, 0.15f);
  EXPECT_GT(vMax, 0.85f);
}

}  // namespace
