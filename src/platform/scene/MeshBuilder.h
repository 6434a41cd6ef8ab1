// Builds meshes out of a few solid shapes, for art made by code: each shape is added in the
// builder's current placement (scale, then turn, then move, as a child transform would) and
// paint, and wound the way the renderer expects whatever the order its points come in.
//
//   MeshBuilder b("tile");
//   b.Paint(white).Slab(MeshBuilder::RoundedRect(2, 1, 0.3f), -0.9f, -0.2f, 0.08f);
//   b.Place({0, 1, 0}).Paint(red).Box({0, 0, 0}, {0.2f, 0.2f, 0.2f});
//   std::shared_ptr<const Mesh> mesh = b.Share();
//
//   Box       flat-faced box                      Slab    an outline stood up, its top edge rounded
//   Loft      a smooth tube through cross-sections   Torus   a ring about the y axis
//   Sheet     a smooth surface over a grid of points  Patch   one flat four-cornered face
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/Math.h"
#include "platform/scene/Mesh.h"

namespace hb {

class MeshBuilder {
 public:
  // One cross-section of a loft: a closed loop of points (the same count in every section) and
  // the colour of its vertices, or one colour per point.
  struct Section {
    std::vector<Vec3> loop;
    Color color;
    std::vector<Color> colors;
  };

  explicit MeshBuilder(std::string name = {}) : mesh_(std::move(name)) {}

  // Where what follows goes: scaled by `scale`, turned by `turn`, moved by `offset`.
  MeshBuilder& Place(Vec3 offset, Quaternion turn = {}, Vec3 scale = {1, 1, 1});
  // The colour of what follows; a slab's top, and the foot of its sides (shading up into
  // `color`), may have colours of their own.
  MeshBuilder& Paint(Color color, Color top, std::optional<Color> foot = std::nullopt);
  MeshBuilder& Paint(Color color) { return Paint(color, color); }

  MeshBuilder& Box(Vec3 centre, Vec3 size);
  // Stands `outline` (points in the x-z plane around the origin, in either direction, the shape
  // seen from above star-shaped about its centre) from y0 up to y1, the top edge rounded by a
  // quarter circle of `bevel` in `bevelSteps` steps. Its sides are smooth or faceted; the top's
  // uv span the outline's bounds, v = 0 at its far (+z) edge. `ends` leaves out a top or a bottom
  // nobody sees (one resting on something, one under something else).
  enum class Ends { Both, Top, Bottom, None };
  MeshBuilder& Slab(const std::vector<Vec2>& outline, float y0, float y1, float bevel, int bevelSteps = 2,
                    bool smoothSides = true, Ends ends = Ends::Both);
  // A smooth tube through the sections in order, its ends closed flat.
  MeshBuilder& Loft(const std::vector<Section>& sections);
  // A ring about the y axis through `centre`: `radius` to the tube's middle, the tube `tube` thick.
  MeshBuilder& Torus(Vec3 centre, float radius, float tube, int segments = 24, int sides = 8);
  // A smooth surface through `rows` x `columns` points `at(row, column)`, facing `outward`.
  MeshBuilder& Sheet(int rows, int columns, const std::function<Vec3(int, int)>& at, Vec3 outward,
                     const std::function<Color(int, int)>& paint = {});
  // One flat face through four corners, facing `outward` (or both ways on a double-sided mesh).
  MeshBuilder& Patch(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 outward);

  const Mesh& Peek() const { return mesh_; }
  Mesh Build() { return std::move(mesh_); }
  std::shared_ptr<const Mesh> Share() { return std::make_shared<const Mesh>(Build()); }

  // Outlines for Slab.
  static std::vector<Vec2> Circle(float radius, int segments, float phaseDegrees = 0);
  static std::vector<Vec2> RoundedRect(float width, float depth, float radius, int cornerSteps = 4);

 private:
  Vec3 Move(Vec3 p) const;
  Vec3 Turn(Vec3 n) const;
  std::uint32_t Vertex(Vec3 position, Vec3 normal, Color color, Vec2 uv = {});
  // Adds a b c wound so that its outside faces `outward`.
  void Face(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 outward, Color color);
  void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, Vec3 outward);
  // Normals of the vertices from `first` on: the sum of the faces they belong to (from triangle
  // `firstIndex` on), made unit.
  void SmoothNormals(std::uint32_t first, std::size_t firstIndex);

  Mesh mesh_;
  Vec3 offset_;
  Quaternion turn_;
  Vec3 scale_{1, 1, 1};
  Color color_;
  Color top_;
  Color foot_;
};

}  // namespace hb
