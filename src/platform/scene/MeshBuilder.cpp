/*
 * Turns shape descriptions into the vertices and triangles of one growing mesh. Shape methods work
 * in local coordinates and send each point through Vertex, which bakes in the placement current at
 * that moment, so Place and Paint affect only shapes added after them. Triangle fixes each face's
 * winding from an outward hint, which frees the shapes from ordering their points. Loft and Sheet
 * first add zero normals and let SmoothNormals fill them in once their triangles exist.
 */
#include "platform/scene/MeshBuilder.h"

#include <algorithm>
#include <cmath>

namespace hb {
namespace {

constexpr float kPi = 3.14159265358979f;

// A vector too short to have a direction becomes zero. Zero normals, which ask for flat shading,
// therefore pass through Turn still zero.
Vec3 Unit(Vec3 v) {
  const float length = v.Length();
  return length > 1e-8f ? v * (1 / length) : Vec3{};
}

// The centre of an outline's points.
Vec2 Centre(const std::vector<Vec2>& outline) {
  Vec2 c;
  for (Vec2 p : outline) c = c + p;
  return outline.empty() ? c : c * (1.0f / static_cast<float>(outline.size()));
}

}  // namespace

MeshBuilder& MeshBuilder::Place(Vec3 offset, Quaternion turn, Vec3 scale) {
  offset_ = offset;
  turn_ = turn;
  scale_ = scale;
  return *this;
}

MeshBuilder& MeshBuilder::Paint(Color color, Color top, std::optional<Color> foot) {
  color_ = color;
  top_ = top;
  foot_ = foot.value_or(color);
  return *this;
}

Vec3 MeshBuilder::Move(Vec3 p) const { return offset_ + turn_ * Vec3::Scale(p, scale_); }

// Each scale component must be non-zero, as it is a divisor here. With scale (2, 1, 1) the normal
// (0.707, 0.707, 0) becomes (0.354, 0.707, 0), then (0.447, 0.894, 0) once made unit.
Vec3 MeshBuilder::Turn(Vec3 n) const {
  // Normals take the inverse of the scale, so they stay square to stretched surfaces.
  return Unit(turn_ * Vec3{n.x / scale_.x, n.y / scale_.y, n.z / scale_.z});
}

std::uint32_t MeshBuilder::Vertex(Vec3 position, Vec3 normal, Color color, Vec2 uv) {
  return mesh_.AddVertex({.position = Move(position), .normal = Turn(normal), .color = color, .uv = uv});
}

void MeshBuilder::Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, Vec3 outward) {
  const auto& v = mesh_.Vertices();
  const Vec3 n = Vec3::Cross(v[b].position - v[a].position, v[c].position - v[a].position);
  // Both vectors are in placed space, so a mirroring scale is handled too. For a (0, 0, 0), b (1,
  // 0, 0), c (0, 1, 0) and outward +z the dot is 1, so b and c trade places. A dot of 0 keeps the
  // given order.
  if (Vec3::Dot(n, Turn(outward)) > 0) std::swap(b, c);
  mesh_.AddTriangle(a, b, c);
}

// Cross products are summed at full length, so a larger face pulls a shared normal harder.
// firstIndex is a position in the index list, not a triangle number: after 4 triangles it is 12.
void MeshBuilder::SmoothNormals(std::uint32_t first, std::size_t firstIndex) {
  std::vector<Vec3> sum(mesh_.Vertices().size() - first);
  const auto& v = mesh_.Vertices();
  const auto& idx = mesh_.Indices();
  for (std::size_t i = firstIndex; i + 2 < idx.size(); i += 3) {
    // The winding points the cross product inwards; the face's outward normal is its opposite.
    const Vec3 n =
        -Vec3::Cross(v[idx[i + 1]].position - v[idx[i]].position, v[idx[i + 2]].position - v[idx[i]].position);
    for (int k = 0; k < 3; ++k)
      if (idx[i + k] >= first) sum[idx[i + k] - first] += n;
  }
  // The copy keeps vertex and triangle order, so indices already handed out stay valid. mesh_ is
  // replaced last because v and idx are read until then.
  Mesh rebuilt(mesh_.Name());
  rebuilt.SetDoubleSided(mesh_.DoubleSided());
  for (std::size_t i = 0; i < v.size(); ++i) {
    MeshVertex copy = v[i];
    // The sums come from placed positions, so they must not go through Turn again. A vertex whose
    // faces cancel out, or that has none, gets a zero normal.
    if (i >= first) copy.normal = Unit(sum[i - first]);
    rebuilt.AddVertex(copy);
  }
  for (std::size_t i = 0; i + 2 < idx.size(); i += 3) rebuilt.AddTriangle(idx[i], idx[i + 1], idx[i + 2]);
  mesh_ = std::move(rebuilt);
}

MeshBuilder& MeshBuilder::Box(Vec3 centre, Vec3 size) {
  const Vec3 h = size * 0.5f;
  const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int axis = 0; axis < 3; ++axis)
    for (float side : {-1.0f, 1.0f}) {
      // u and w are the other two axes in turn. For axis 1, side 1 and size (2, 4, 6), n is +y, u
      // is z and w is x, so du is 3 long and dw 1.
      const Vec3 n = axes[axis] * side, u = axes[(axis + 1) % 3], w = axes[(axis + 2) % 3];
      const Vec3 c = centre + Vec3::Scale(n, h);
      const Vec3 du = Vec3::Scale(u, h), dw = Vec3::Scale(w, h);
      Face(c - du - dw, c + du - dw, c + du + dw, c - du + dw, n, axis == 1 && side > 0 ? top_ : color_);
    }
  return *this;
}

MeshBuilder& MeshBuilder::Patch(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 outward) {
  Face(a, b, c, d, outward, color_);
  return *this;
}

// The corners must run around the face's edge, since it is split along the diagonal from a to c.
void MeshBuilder::Face(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 outward, Color color) {
  // Zero normals: the face's own normal, flat.
  const std::uint32_t ia = Vertex(a, {}, color, {0, 1}), ib = Vertex(b, {}, color, {1, 1});
  const std::uint32_t ic = Vertex(c, {}, color, {1, 0}), id = Vertex(d, {}, color, {0, 0});
  Triangle(ia, ib, ic, outward);
  Triangle(ia, ic, id, outward);
}

MeshBuilder& MeshBuilder::Slab(const std::vector<Vec2>& outline, float y0, float y1, float bevel, int bevelSteps,
                               bool smoothSides, Ends ends) {
  const int n = static_cast<int>(outline.size());
  if (n < 3 || y1 <= y0) return *this;
  // Leaves at least 5% of the height as upright side: a slab 0.7 tall takes a bevel of 0.665 at
  // most.
  bevel = std::clamp(bevel, 0.0f, (y1 - y0) * 0.95f);
  if (bevel <= 0) bevelSteps = 0;
  bevelSteps = std::max(bevelSteps, 0);
  const Vec2 centre = Centre(outline);

  // Each point's outward direction (the bisector of its two edges' normals) and how far along it
  // a point moves for the outline to move in by one unit.
  std::vector<Vec2> out(static_cast<std::size_t>(n));
  std::vector<float> miter(static_cast<std::size_t>(n));
  // The perpendicular is flipped to point away from the centre, judged at the edge's middle. That
  // makes either outline direction work, but only while each edge faces away from the centre.
  auto edgeNormal = [&](int i, int j) {
    const Vec2 e = outline[static_cast<std::size_t>(j)] - outline[static_cast<std::size_t>(i)];
    Vec2 normal{e.y, -e.x};
    const Vec2 mid = (outline[static_cast<std::size_t>(i)] + outline[static_cast<std::size_t>(j)]) * 0.5f - centre;
    if (normal.x * mid.x + normal.y * mid.y < 0) normal = normal * -1.0f;
    const float length = std::sqrt(normal.x * normal.x + normal.y * normal.y);
    return length > 0 ? normal * (1 / length) : Vec2{};
  };
  float minX = outline[0].x, maxX = minX, minZ = outline[0].y, maxZ = minZ;
  for (int i = 0; i < n; ++i) {
    const Vec2 a = edgeNormal((i + n - 1) % n, i), b = edgeNormal(i, (i + 1) % n);
    Vec2 sum = a + b;
    const float length = std::sqrt(sum.x * sum.x + sum.y * sum.y);
    sum = length > 0 ? sum * (1 / length) : a;
    out[static_cast<std::size_t>(i)] = sum;
    // At a right-angled corner the dot is 0.707 and the miter 1.414, so an inset of 0.08 moves the
    // corner 0.113 and both edges 0.08. The floor of 0.3 limits a sharp spike to 3.33 times the
    // inset.
    miter[static_cast<std::size_t>(i)] = 1 / std::max(0.3f, sum.x * a.x + sum.y * a.y);
    minX = std::min(minX, outline[static_cast<std::size_t>(i)].x),
    maxX = std::max(maxX, outline[static_cast<std::size_t>(i)].x);
    minZ = std::min(minZ, outline[static_cast<std::size_t>(i)].y),
    maxZ = std::max(maxZ, outline[static_cast<std::size_t>(i)].y);
  }
  auto topUv = [&](Vec2 p) {
    return Vec2{maxX > minX ? (p.x - minX) / (maxX - minX) : 0.5f, maxZ > minZ ? (maxZ - p.y) / (maxZ - minZ) : 0.5f};
  };

  // Rings from the bottom up: the side's foot and head, then the bevel's steps.
  struct Ring {
    float y, inset, up;  // height, how far in, how much the normal turns up (0 side, 1 top)
    Color color;
  };
  std::vector<Ring> rings{{y0, 0, 0, foot_}, {y1 - bevel, 0, 0, color_}};
  for (int k = 1; k <= bevelSteps; ++k) {
    // Follows a quarter circle from upright to flat. For y1 -0.2, bevel 0.08 and 2 steps, k = 1
    // gives height -0.223, inset 0.023 and up 0.707; k = 2 gives height -0.2, inset 0.08 and up 1.
    const float a = 0.5f * kPi * static_cast<float>(k) / static_cast<float>(bevelSteps);
    rings.push_back(
        {y1 - bevel + bevel * std::sin(a), bevel * (1 - std::cos(a)), std::sin(a), k == bevelSteps ? top_ : color_});
  }
  auto at = [&](int i, float inset) {
    return outline[static_cast<std::size_t>(i)] -
           out[static_cast<std::size_t>(i)] * (inset * miter[static_cast<std::size_t>(i)]);
  };
  std::vector<std::uint32_t> previous;
  for (std::size_t r = 0; r < rings.size(); ++r) {
    std::vector<std::uint32_t> ring;
    for (int i = 0; i < n; ++i) {
      const Vec2 p = at(i, rings[r].inset);
      const Vec2 o = out[static_cast<std::size_t>(i)];
      const float up = rings[r].up, side = std::sqrt(std::max(0.0f, 1 - up * up));
      // Faceted sides get zero normals, but the bevel's rings stay smooth in either case.
      Vec3 normal = smoothSides || up > 0 ? Vec3{o.x * side, up, o.y * side} : Vec3{};
      ring.push_back(Vertex({p.x, rings[r].y, p.y}, normal, rings[r].color,
                            {static_cast<float>(i) / static_cast<float>(n), 1 - (rings[r].y - y0) / (y1 - y0)}));
    }
    if (!previous.empty())
      for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        const std::uint32_t a = previous[static_cast<std::size_t>(i)], b = previous[static_cast<std::size_t>(j)];
        const std::uint32_t c = ring[static_cast<std::size_t>(j)], d = ring[static_cast<std::size_t>(i)];
        const Vec2 o = out[static_cast<std::size_t>(i)] + out[static_cast<std::size_t>(j)];
        // The hint leans up with the upper ring's normal, so it suits the upright sides as well as
        // the last, nearly flat strip of the bevel.
        const Vec3 outward{o.x, rings[r].up + 0.01f, o.y};
        Triangle(a, b, c, outward);
        Triangle(a, c, d, outward);
      }
    previous = std::move(ring);
  }

  // The top and the bottom, each fanned from its centre with normals of their own.
  if (ends == Ends::Both || ends == Ends::Top) {
    const std::uint32_t topCentre = Vertex({centre.x, y1, centre.y}, {0, 1, 0}, top_, topUv(centre));
    std::vector<std::uint32_t> top;
    for (int i = 0; i < n; ++i) {
      const Vec2 p = at(i, bevel);
      top.push_back(Vertex({p.x, y1, p.y}, {0, 1, 0}, top_, topUv(p)));
    }
    for (int i = 0; i < n; ++i)
      Triangle(topCentre, top[static_cast<std::size_t>(i)], top[static_cast<std::size_t>((i + 1) % n)], {0, 1, 0});
  }
  if (ends == Ends::Both || ends == Ends::Bottom) {
    const std::uint32_t bottomCentre = Vertex({centre.x, y0, centre.y}, {0, -1, 0}, foot_);
    std::vector<std::uint32_t> bottom;
    bottom.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
      bottom.push_back(Vertex({outline[static_cast<std::size_t>(i)].x, y0, outline[static_cast<std::size_t>(i)].y},
                              {0, -1, 0}, foot_));
    for (int i = 0; i < n; ++i)
      Triangle(bottomCentre, bottom[static_cast<std::size_t>(i)], bottom[static_cast<std::size_t>((i + 1) % n)],
               {0, -1, 0});
  }
  return *this;
}

MeshBuilder& MeshBuilder::Loft(const std::vector<Section>& sections) {
  if (sections.size() < 2 || sections[0].loop.size() < 3) return *this;
  const std::size_t n = sections[0].loop.size();
  auto centreOf = [](const std::vector<Vec3>& loop) {
    Vec3 c;
    for (Vec3 p : loop) c += p;
    return c * (1.0f / static_cast<float>(loop.size()));
  };
  const std::uint32_t first = static_cast<std::uint32_t>(mesh_.Vertices().size());
  const std::size_t firstIndex = mesh_.Indices().size();
  std::vector<std::vector<std::uint32_t>> rings;
  for (const Section& s : sections) {
    std::vector<std::uint32_t> ring;
    for (std::size_t i = 0; i < n && i < s.loop.size(); ++i)
      ring.push_back(Vertex(s.loop[i], {}, i < s.colors.size() ? s.colors[i] : s.color));
    // A section with fewer points than the first ends the loft before any triangle is added, as
    // rings are joined point by point.
    if (ring.size() != n) return *this;
    rings.push_back(std::move(ring));
  }
  for (std::size_t r = 1; r < rings.size(); ++r) {
    const Vec3 c = (centreOf(sections[r - 1].loop) + centreOf(sections[r].loop)) * 0.5f;
    for (std::size_t i = 0; i < n; ++i) {
      const std::size_t j = (i + 1) % n;
      // The middle of the quad's diagonal minus the middle of the two sections points out of the
      // tube, as long as the loops surround their centres.
      const Vec3 mid = (sections[r - 1].loop[i] + sections[r].loop[j]) * 0.5f;
      Triangle(rings[r - 1][i], rings[r - 1][j], rings[r][j], mid - c);
      Triangle(rings[r - 1][i], rings[r][j], rings[r][i], mid - c);
    }
  }
  // Runs before the ends are added, so their vertices keep the zero normals that make them flat.
  SmoothNormals(first, firstIndex);
  // The ends: flat fans, their own vertices so the edge stays sharp.
  for (std::size_t end : {std::size_t{0}, sections.size() - 1}) {
    const Section& s = sections[end];
    const Vec3 c = centreOf(s.loop);
    // With section centres at z 0, 1 and 2 the hints are -z and +z. Neighbouring centres must
    // differ here, or the hint is zero and the winding stays as given.
    const Vec3 outward = c - centreOf(sections[end == 0 ? 1 : end - 1].loop);
    const std::uint32_t middle = Vertex(c, {}, s.color);
    std::vector<std::uint32_t> ring;
    for (std::size_t i = 0; i < n; ++i)
      ring.push_back(Vertex(s.loop[i], {}, i < s.colors.size() ? s.colors[i] : s.color));
    for (std::size_t i = 0; i < n; ++i) Triangle(middle, ring[i], ring[(i + 1) % n], outward);
  }
  return *this;
}

MeshBuilder& MeshBuilder::Torus(Vec3 centre, float radius, float tube, int segments, int sides) {
  segments = std::max(segments, 3);
  sides = std::max(sides, 3);
  std::vector<std::uint32_t> index;
  for (int s = 0; s < segments; ++s) {
    const float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
    const Vec3 around{std::cos(a), 0, std::sin(a)};
    for (int k = 0; k < sides; ++k) {
      const float b = 2 * kPi * static_cast<float>(k) / static_cast<float>(sides);
      const Vec3 normal = around * std::cos(b) + Vec3{0, std::sin(b), 0};
      index.push_back(Vertex(centre + around * radius + normal * tube, normal, color_));
    }
  }
  // Wrapping both numbers joins the last segment and side to the first without extra vertices.
  // With 24 segments of 8 sides, at(2, 3) is entry 19 and at(24, 8) is entry 0.
  auto at = [&](int s, int k) {
    return index[static_cast<std::size_t>(s % segments) * static_cast<std::size_t>(sides) +
                 static_cast<std::size_t>(k % sides)];
  };
  for (int s = 0; s < segments; ++s)
    for (int k = 0; k < sides; ++k) {
      const float a = 2 * kPi * (static_cast<float>(s) + 0.5f) / static_cast<float>(segments);
      const float b = 2 * kPi * (static_cast<float>(k) + 0.5f) / static_cast<float>(sides);
      const Vec3 outward = Vec3{std::cos(a), 0, std::sin(a)} * std::cos(b) + Vec3{0, std::sin(b), 0};
      Triangle(at(s, k), at(s + 1, k), at(s + 1, k + 1), outward);
      Triangle(at(s, k), at(s + 1, k + 1), at(s, k + 1), outward);
    }
  return *this;
}

MeshBuilder& MeshBuilder::Sheet(int rows, int columns, const std::function<Vec3(int, int)>& at, Vec3 outward,
                                const std::function<Color(int, int)>& paint) {
  if (rows < 2 || columns < 2) return *this;
  const std::uint32_t first = static_cast<std::uint32_t>(mesh_.Vertices().size());
  const std::size_t firstIndex = mesh_.Indices().size();
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c)
      Vertex(at(r, c), {}, paint ? paint(r, c) : color_,
             {static_cast<float>(c) / static_cast<float>(columns - 1),
              static_cast<float>(r) / static_cast<float>(rows - 1)});
  // Relies on the vertices having just been added row by row: with first 100 and 5 columns, id(2,
  // 3) is 113.
  auto id = [&](int r, int c) { return first + static_cast<std::uint32_t>(r * columns + c); };
  for (int r = 0; r + 1 < rows; ++r)
    for (int c = 0; c + 1 < columns; ++c) {
      // A single hint serves the entire sheet, so no part may fold past edge-on to it, or the
      // winding flips there.
      Triangle(id(r, c), id(r, c + 1), id(r + 1, c + 1), outward);
      Triangle(id(r, c), id(r + 1, c + 1), id(r + 1, c), outward);
    }
  SmoothNormals(first, firstIndex);
  return *this;
}

std::vector<Vec2> MeshBuilder::Circle(float radius, int segments, float phaseDegrees) {
  std::vector<Vec2> points;
  for (int i = 0; i < segments; ++i) {
    // The start point is not repeated at the end; Slab joins last to first itself. Radius 1 with 4
    // segments gives (1, 0), (0, 1), (-1, 0), (0, -1).
    const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments) + phaseDegrees * kPi / 180;
    points.push_back({radius * std::cos(a), radius * std::sin(a)});
  }
  return points;
}

std::vector<Vec2> MeshBuilder::RoundedRect(float width, float depth, float radius, int cornerSteps) {
  radius = std::clamp(radius, 0.0f, std::min(width, depth) * 0.5f);
  // Half the distances between the corner arcs' centres: 2 by 1 with radius 0.3 gives 0.7 and 0.2,
  // so the first point is (1, 0.2). The default 4 steps make 5 points a corner, 20 in all.
  const float hx = width * 0.5f - radius, hz = depth * 0.5f - radius;
  const Vec2 corners[4] = {{hx, hz}, {-hx, hz}, {-hx, -hz}, {hx, -hz}};
  std::vector<Vec2> points;
  for (int k = 0; k < 4; ++k)
    for (int s = 0; s <= cornerSteps; ++s) {
      const float a =
          kPi * 0.5f * (static_cast<float>(k) + static_cast<float>(s) / static_cast<float>(std::max(cornerSteps, 1)));
      points.push_back({corners[k].x + radius * std::cos(a), corners[k].y + radius * std::sin(a)});
      // With no radius the arc's points would all coincide, so each corner gives just one.
      if (radius <= 0) break;
    }
  return points;
}

}  // namespace hb
