// What one frame draws, collected from the scenes before any GL call and submitted once by
// GlRenderer: the world as mesh instances (opaque ones instanced by texture, transparent ones
// sorted far to near) and blended quads (shadows and sprites by alpha, particles added), and the
// UI as textured quads in window pixels with their clip rectangles. Opaque instances are drawn in
// runs of one mesh, winding, texture and lighting: one instanced draw each. The broad surfaces
// (roads, floors, backdrops: few triangles, much of the view) go first, so that a software
// rasteriser shades them while the rest is still being submitted; then the runs of near things
// before those of far ones, so that what the near ones hide is never shaded. Rebuilt every frame:
// do not keep.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "platform/scene/Math.h"
#include "platform/scene/Sprite.h"

namespace hb {

enum class MeshKind { Box, Quad, Custom };

constexpr int kBoxTriangles = 12;  // the built-in box: two per face

// Where a surface's normals come from: its flat faces (boxes, quads, meshes without normals), the
// mesh's vertices, or the vertices where they have one and the faces elsewhere.
enum class MeshNormals { Faces, Vertices, Mixed };

struct MeshInstance {
  std::array<float, 16> model;  // local to world, column-major
  Color color;
  unsigned texture = 0;  // GL name (the white texture when untextured)
  bool textured = true;  // false: `texture` is the white one and need not be read
  MeshKind kind = MeshKind::Box;
  unsigned vertexArray = 0;  // Custom: the mesh's GL vertex array (see MeshCache)
  int indexCount = 0;        // Custom: its indices
  bool doubleSided = false;  // Custom: seen from both sides
  MeshNormals normals = MeshNormals::Faces;
  bool lit = true;
  bool mirrored = false;  // negative scale: the winding is inside out
  float viewDepth = 0;    // distance along the view, for sorting transparent ones
  float farDepth = 0;     // of its far side: opaque runs go in the order of their nearest
  float cover = 0;        // roughly, the share of the view its bounding sphere covers (0..1)

  int Triangles() const {
    return kind == MeshKind::Custom ? indexCount / 3 : kind == MeshKind::Quad ? 2 : kBoxTriangles;
  }
  // Whether `other` can go in one instanced draw with this: the same mesh, winding, texture and lighting.
  bool SameRun(const MeshInstance& other) const {
    return kind == other.kind && vertexArray == other.vertexArray && mirrored == other.mirrored &&
           texture == other.texture && lit == other.lit;
  }
};

struct WorldVertex {
  float x, y, z;  // world
  float u, v;
  float r, g, b, a;
};

enum class Blend { Alpha, Additive };

struct WorldBatch {
  unsigned texture = 0;
  Blend blend = Blend::Alpha;
  int first = 0;  // vertices, four per quad
  int count = 0;
};

struct WorldDrawList {
  std::vector<MeshInstance> opaque;
  std::size_t broadOpaque = 0;            // how many of the opaque ones, at its start, are broad surfaces
  std::vector<MeshInstance> transparent;  // far to near
  std::vector<WorldVertex> quads;
  std::vector<WorldBatch> batches;  // in drawing order
  void Clear() {
    opaque.clear();
    broadOpaque = 0;
    transparent.clear();
    quads.clear();
    batches.clear();
  }
  // Appends a quad (corners in order around it) to the last batch when it matches, else to a new one.
  void AddQuad(const std::array<WorldVertex, 4>& corners, unsigned texture, Blend blend);
};

struct UiVertex {
  float x, y;  // window pixels, origin top-left
  float u, v;
  float r, g, b, a;
  float localX, localY;                 // pixels from the rectangle's centre, for rounded corners
  float halfWidth, halfHeight, radius;  // radius 0: square corners
};

struct UiBatch {
  unsigned texture = 0;
  Rect clip;      // window pixels, origin top-left
  int first = 0;  // vertices, four per quad
  int count = 0;
};

struct UiDrawList {
  std::vector<UiVertex> vertices;
  std::vector<UiBatch> batches;
  void Clear() {
    vertices.clear();
    batches.clear();
  }
  void AddQuad(const std::array<UiVertex, 4>& corners, unsigned texture, Rect clip);
};

inline void WorldDrawList::AddQuad(const std::array<WorldVertex, 4>& corners, unsigned texture, Blend blend) {
  if (batches.empty() || batches.back().texture != texture || batches.back().blend != blend)
    batches.push_back({texture, blend, static_cast<int>(quads.size()), 0});
  quads.insert(quads.end(), corners.begin(), corners.end());
  batches.back().count += 4;
}

inline void UiDrawList::AddQuad(const std::array<UiVertex, 4>& corners, unsigned texture, Rect clip) {
  if (batches.empty() || batches.back().texture != texture || !(batches.back().clip == clip))
    batches.push_back({texture, clip, static_cast<int>(vertices.size()), 0});
  vertices.insert(vertices.end(), corners.begin(), corners.end());
  batches.back().count += 4;
}

}  // namespace hb
