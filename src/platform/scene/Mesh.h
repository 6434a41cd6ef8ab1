// A triangle mesh as a plain value: vertices (position, normal, colour, uv) and triangles as
// index triples, wound as the built-in box is (the engine's left-handed frame: x right, y up, z
// forward): for a triangle a b c, cross(b - a, c - a) points into the solid. A MeshRenderer draws it scaled by its
// object's transform, its vertex colours times the material's colour (and texture, by the uvs). Build one with
// MeshBuilder and share it (std::shared_ptr<const Mesh>) between the renderers that draw it: renderers of one mesh are
// drawn together, instanced.
//
//   Mesh m;  m.AddVertex({.position = p, .normal = n});  m.AddTriangle(0, 1, 2);
//   m.Append(other, transformPoint)   another mesh merged in, moved
//
// A zero normal asks for the face's own (flat) normal where it is drawn: hard-edged shapes need no
// split vertices then.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene/Math.h"

namespace hb {

struct MeshVertex {
  Vec3 position;
  Vec3 normal;  // unit, or zero for the face's own normal
  Color color;  // multiplies the material's colour
  Vec2 uv;      // texture coordinates, v = 0 at the picture's top
};

class Mesh {
 public:
  Mesh() = default;
  explicit Mesh(std::string name) : name_(std::move(name)) {}

  const std::string& Name() const { return name_; }
  // Seen from both sides (open surfaces: flags, banners); a closed shape shows its outside only.
  bool DoubleSided() const { return doubleSided_; }
  void SetDoubleSided(bool on) { doubleSided_ = on; }
  const std::vector<MeshVertex>& Vertices() const { return vertices_; }
  const std::vector<std::uint32_t>& Indices() const { return indices_; }  // three per triangle
  std::size_t TriangleCount() const { return indices_.size() / 3; }
  bool Empty() const { return indices_.empty(); }

  std::uint32_t AddVertex(const MeshVertex& vertex) {
    vertices_.push_back(vertex);
    return static_cast<std::uint32_t>(vertices_.size() - 1);
  }
  void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) { indices_.insert(indices_.end(), {a, b, c}); }
  // a b c d around a face, in the order that winds a b c as AddTriangle wants.
  void AddQuad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    AddTriangle(a, b, c);
    AddTriangle(a, c, d);
  }

  // Appends `other`, each vertex moved by `move` (position) and `turn` (normal), and tinted.
  template <typename Move, typename Turn>
  void Append(const Mesh& other, Move move, Turn turn, Color tint = {}) {
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    for (MeshVertex v : other.vertices_) {
      v.position = move(v.position);
      v.normal = turn(v.normal);
      v.color = {v.color.r * tint.r, v.color.g * tint.g, v.color.b * tint.b, v.color.a * tint.a};
      vertices_.push_back(v);
    }
    for (std::uint32_t i : other.indices_) indices_.push_back(base + i);
  }
  void Append(const Mesh& other) {
    Append(
        other, [](Vec3 p) { return p; }, [](Vec3 n) { return n; });
  }

  // The smallest box holding every vertex; zero for an empty mesh.
  void Bounds(Vec3& min, Vec3& max) const {
    min = max = {};
    for (std::size_t i = 0; i < vertices_.size(); ++i) {
      const Vec3 p = vertices_[i].position;
      if (i == 0) min = max = p;
      min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
      max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
    }
  }

 private:
  std::string name_;
  bool doubleSided_ = false;
  std::vector<MeshVertex> vertices_;
  std::vector<std::uint32_t> indices_;
};

}  // namespace hb
