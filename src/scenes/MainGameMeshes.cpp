#include "scenes/MainGameMeshes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/scene/MeshBuilder.h"

namespace hb::scenes {

namespace {

using hb::Color;
using hb::MeshBuilder;
using hb::Quaternion;
using hb::Vec2;
using hb::Vec3;

constexpr float kPi = 3.14159265358979f;

Color Rgb(std::uint32_t hex, float a = 1) {
  return {static_cast<float>((hex >> 16) & 0xff) / 255.0f, static_cast<float>((hex >> 8) & 0xff) / 255.0f,
          static_cast<float>(hex & 0xff) / 255.0f, a};
}
Color Mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
Color Times(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
float Smooth(float a, float b, float x) {
  const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}
constexpr Color kWhite{1, 1, 1, 1};

// --- sneakers -------------------------------------------------------------------------------------

// A sneaker along z, its toe at +z and its sole on y = 0, for the left foot (its inner side +x).
class Sneaker {
 public:
  explicit Sneaker(const SneakerStyle& s) : s_(s) {}

  std::shared_ptr<const hb::Mesh> Build() {
    MeshBuilder b("sneaker");
    Sole(b);
    Upper(b);
    Details(b);
    return b.Share();
  }

 private:
  static constexpr int kStations = 9;
  float Z(float t) const { return (t - 0.5f) * s_.length; }
  float T(int k) const { return 0.01f + 0.98f * static_cast<float>(k) / (kStations - 1); }
  // Half the footprint's width: a round heel, widest across the ball, a round toe; the inner
  // side pinched under the arch.
  float HalfWidth(float t) const {
    const float heel = t < 0.16f ? std::sqrt(std::max(0.0f, 1 - std::pow((0.16f - t) / 0.16f, 2.0f))) : 1.0f;
    const float toe = t > 0.8f ? std::sqrt(std::max(0.0f, 1 - std::pow((t - 0.8f) / 0.2f, 2.0f))) : 1.0f;
    const float body = 0.86f + 0.14f * Smooth(0.2f, 0.7f, t);
    return s_.halfWidth * std::max(0.22f, std::min(heel, toe)) * body;
  }
  float SoleBottom(float t) const { return s_.lugs ? 0.045f : 0.035f * std::pow(Smooth(0.8f, 1.0f, t), 2.0f); }
  float SoleTop(float t) const {
    return SoleBottom(t) + s_.soleHeel + (s_.soleToe - s_.soleHeel) * Smooth(0.3f, 0.8f, t);
  }
  // The upper's height above the sole.
  float Height(float t) const {
    float h = s_.collar + (s_.toe - s_.collar) * Smooth(0.3f, 0.78f, t);
    if (t > 0.78f) h *= std::max(0.35f, std::sqrt(std::max(0.0f, 1 - std::pow((t - 0.78f) / 0.22f, 2.0f))));
    if (t < 0.08f) h *= 0.9f + 0.1f * t / 0.08f;
    return h;
  }
  float Top(float t) const { return SoleTop(t) + Height(t); }

  void Sole(MeshBuilder& b) const {
    constexpr int kAround = 8;
    std::vector<MeshBuilder::Section> sections;
    for (int k = 0; k < kStations; ++k) {
      const float t = T(k), hw = HalfWidth(t) * 1.04f, y0 = SoleBottom(t), y1 = SoleTop(t);
      MeshBuilder::Section section;
      for (int j = 0; j < kAround; ++j) {
        const float a = 2 * kPi * static_cast<float>(j) / kAround;
        const float c = std::cos(a), sn = std::sin(a);
        // A rounded box: the sides stay flat, the edges round.
        const float x = hw * std::copysign(std::pow(std::abs(c), 0.35f), c);
        const float y = (y0 + y1) / 2 + (y1 - y0) / 2 * std::copysign(std::pow(std::abs(sn), 0.35f), sn);
        section.loop.push_back({x, y, Z(t)});
        section.colors.push_back(sn < -0.5f ? Times(s_.sole, 0.78f) : s_.sole);
      }
      sections.push_back(std::move(section));
    }
    b.Loft(sections);
    if (s_.lugs)
      for (int k = 0; k < 7; ++k) {
        const float t = 0.08f + 0.13f * static_cast<float>(k);
        b.Paint(Times(s_.sole, 0.7f)).Box({0, 0.025f, Z(t)}, {HalfWidth(t) * 1.8f, 0.05f, 0.07f});
      }
  }

  void Upper(MeshBuilder& b) const {
    constexpr int kArch = 7, kFoot = 1;
    auto section = [&](float t, float grow) {
      MeshBuilder::Section s;
      const float hw = HalfWidth(t) * 0.95f * grow, base = SoleTop(t) - 0.01f, h = Height(t) * grow + (grow - 1) * 0.2f;
      for (int j = 0; j < kArch; ++j) {
        const float a = kPi * static_cast<float>(j) / (kArch - 1);
        const float rise = std::pow(std::max(0.0f, std::sin(a)), 0.6f);
        s.loop.push_back({hw * std::cos(a) * (1 - 0.12f * rise * rise), base + h * rise, Z(t)});
        s.colors.push_back(Mix(s_.upperBottom, s_.upperTop, rise));
      }
      for (int j = 1; j <= kFoot; ++j) {
        const float x = -hw + 2 * hw * static_cast<float>(j) / (kFoot + 1);
        s.loop.push_back({x, base, Z(t)});
        s.colors.push_back(s_.upperBottom);
      }
      return s;
    };
    std::vector<MeshBuilder::Section> upper, cap;
    for (int k = 0; k < kStations; ++k) upper.push_back(section(T(k), 1));
    b.Loft(upper);
    // The toe cap: a shell a little larger than the upper over the toes.
    for (int k = 0; k < 4; ++k) {
      MeshBuilder::Section s = section(0.76f + 0.23f * static_cast<float>(k) / 3, 1.06f);
      for (Color& c : s.colors) c = s_.toeCap;
      cap.push_back(std::move(s));
    }
    b.Loft(cap);
  }

  void Details(MeshBuilder& b) const {
    const Color dark{0.08f, 0.08f, 0.11f, 1};
    // The opening the foot goes into, and the tongue in front of it.
    const float tOpen = 0.2f;
    b.Place({0, Top(tOpen) - 0.03f, Z(tOpen)}, {}, {HalfWidth(tOpen) * 0.72f, 1, s_.length * 0.14f})
        .Paint(dark)
        .Slab(MeshBuilder::Circle(1, 12), 0, 0.045f, 0.02f, 1);
    const float tTongue = 0.36f;
    b.Place({0, Top(tTongue) + 0.02f, Z(tTongue)}, Quaternion::AngleAxis(-28, {1, 0, 0}))
        .Paint(Mix(s_.upperTop, kWhite, 0.2f))
        .Box({}, {HalfWidth(tTongue) * 1.1f, 0.04f, 0.14f});
    // Laces across the instep, each lying on the slope under it.
    for (int i = 0; i < 4; ++i) {
      const float t = 0.42f + 0.08f * static_cast<float>(i);
      const float slope = (Top(t + 0.02f) - Top(t - 0.02f)) / (0.04f * s_.length);
      b.Place({0, Top(t) + 0.004f, Z(t)}, Quaternion::AngleAxis(-std::atan(slope) * 180 / kPi, {1, 0, 0}))
          .Paint(s_.laces)
          .Box({}, {HalfWidth(t) * 0.95f, 0.022f, 0.03f});
    }
    // The heel tab, leaning back over the collar.
    b.Place({0, Top(0.02f) + 0.05f, Z(0.02f) + 0.02f}, Quaternion::AngleAxis(-14, {1, 0, 0}))
        .Paint(s_.accent)
        .Box({}, {0.11f, 0.16f, 0.05f});
    // A band along each side.
    for (float side : {-1.0f, 1.0f}) {
      const float t = 0.5f;
      b.Place({side * HalfWidth(t) * 0.92f, SoleTop(t) + Height(t) * 0.3f, Z(t)}, Quaternion::AngleAxis(-16, {1, 0, 0}))
          .Paint(s_.accent)
          .Box({}, {0.02f, 0.045f, s_.length * 0.3f});
    }
    if (s_.padded) {
      // A padded ring round the collar and a round patch over the outer ankle.
      b.Place({0, Top(tOpen) - 0.01f, Z(tOpen)}, {}, {HalfWidth(tOpen) * 0.86f, 0.28f, s_.length * 0.17f})
          .Paint(Times(s_.upperBottom, 0.8f))
          .Torus({}, 1, 0.22f, 20, 6);
      b.Place({-HalfWidth(0.22f) * 0.96f, SoleTop(0.22f) + s_.collar * 0.55f, Z(0.22f)},
              Quaternion::AngleAxis(90, {0, 0, 1}))
          .Paint(s_.accent)
          .Slab(MeshBuilder::Circle(0.085f, 16), -0.02f, 0.02f, 0.012f, 1);
    }
    if (s_.lugs) {
      // A pull loop at the back.
      b.Place({0, Top(0.02f) + 0.05f, Z(0.0f)}, Quaternion::AngleAxis(90, {0, 0, 1}))
          .Paint(s_.accent)
          .Torus({}, 0.07f, 0.02f, 12, 5);
    }
    b.Place({});
  }

  const SneakerStyle& s_;
};

// --- tiles ----------------------------------------------------------------------------------------

// A tile standing on the road in the material's colour, darkening down to its foot.
std::shared_ptr<const hb::Mesh> Tile(const std::vector<Vec2>& outline) {
  MeshBuilder b("tile");
  b.Paint(kWhite, kWhite, Color{0.3f, 0.3f, 0.36f, 1})
      .Slab(outline, kRoadTop - 0.05f, kTileTop, 0.09f, 1, true, MeshBuilder::Ends::Top);
  return b.Share();
}

std::shared_ptr<const hb::Mesh> Plate(const std::vector<Vec2>& outline) {
  MeshBuilder b("plate");
  b.Paint(kWhite).Slab(outline, kTileTop - 0.01f, kTileTop + 0.022f, 0, 0, true, MeshBuilder::Ends::Top);
  return b.Share();
}

// The glowing marks of a single: a band round its foot and a ring on its top.
std::shared_ptr<const hb::Mesh> SingleTrim() {
  MeshBuilder b("single trim");
  b.Paint(kWhite).Slab(MeshBuilder::Circle(kSingleRadius * 1.02f, 18), kRoadTop + 0.08f, kRoadTop + 0.16f, 0, 0, true,
                       MeshBuilder::Ends::None);
  // The ring: a flat band lying on the top.
  constexpr int kAround = 17;
  b.Sheet(2, kAround,
          [](int r, int c) {
            const float a = 2 * kPi * static_cast<float>(c) / (kAround - 1),
                        radius = kSingleRadius * (r ? 0.84f : 0.76f);
            return Vec3{radius * std::cos(a), kTileTop + 0.012f, radius * std::sin(a)};
          },
          {0, 1, 0});
  return b.Share();
}

// The glowing marks of a double's half: a band round its foot and an arrow on its top pointing
// outwards (+x: the left half mirrors it), the way the shoes spread.
std::shared_ptr<const hb::Mesh> DoubleTrim() {
  MeshBuilder b("double trim");
  b.Paint(kWhite).Slab(MeshBuilder::RoundedRect(kDoubleSize.x * 1.02f, kDoubleSize.y * 1.02f, 0.33f, 2),
                       kRoadTop + 0.08f, kRoadTop + 0.16f, 0, 0, true, MeshBuilder::Ends::None);
  // Each arrow is two flat strokes lying on the top.
  const float y = kTileTop + 0.012f;
  for (int i = 0; i < 2; ++i) {
    const float tip = 0.66f + 0.16f * static_cast<float>(i), back = tip - 0.2f, w = 0.07f;
    for (float side : {-1.0f, 1.0f})
      b.Patch({tip - w, y, 0}, {tip, y, 0}, {back + w * 0.4f, y, side * 0.26f}, {back - w * 0.6f, y, side * 0.26f},
              {0, 1, 0});
  }
  return b.Share();
}

// --- the road -------------------------------------------------------------------------------------

// A stretch of road: its asphalt with the markings on it as faces of their own (edge lines,
// lane dashes and the centre's faint dashes), so the road needs no picture: the biggest surface
// of a run costs no texture reads. The asphalt is one face between the edge lines and the dashes
// lie a few millimetres above it, so the triangles are few (a software rasteriser shades and bins
// every one of them on the main thread). Its ends are closed; its sides stand behind the kerbs.
std::shared_ptr<const hb::Mesh> Road() {
  MeshBuilder b("road");
  const float half = kRoadLength / 2;
  const Color asphalt = Rgb(0x2a2b3d), line = Rgb(0xe8e6f0), lane = Mix(line, asphalt, 0.25f),
              centre = Mix(Rgb(0xffd36b), asphalt, 0.55f);
  // A face at height y from z0 to z1 (along the road) between x0 and x1.
  auto top = [&](float x0, float x1, float z0, float z1, Color colour, float y = 0) {
    b.Paint(colour).Patch({x0, y, z0}, {x1, y, z0}, {x1, y, z1}, {x0, y, z1}, {0, 1, 0});
  };
  // Across the road: asphalt, an edge line, asphalt to the other edge line, asphalt.
  const float bands[] = {-7.0f, -6.47f, -6.23f, 6.23f, 6.47f, 7.0f};
  for (int i = 0; i + 1 < 6; ++i) top(bands[i], bands[i + 1], -half, half, i % 2 ? line : asphalt);
  // Dashes of `dash` units at the start of every `period`, counted from the near end. Lifted
  // enough for the depth buffer to keep them above the asphalt as far as the fog lets them show,
  // and below the shoes' shadows (a centimetre up).
  constexpr float kLift = 0.004f;
  struct Dashes {
    float x0, x1;
    Color colour;
    float period, dash;
  };
  for (const Dashes& d : {Dashes{-3.5f, -3.3f, lane, 6, 3}, {-0.07f, 0.07f, centre, 12, 2}, {3.3f, 3.5f, lane, 6, 3}})
    for (float along = 0; along < kRoadLength; along += d.period)
      top(d.x0, d.x1, along - half, std::min(along + d.dash, kRoadLength) - half, d.colour, kLift);
  b.Paint(asphalt);
  for (float end : {-1.0f, 1.0f})
    b.Patch({-7, -0.82f, end * half}, {7, -0.82f, end * half}, {7, 0, end * half}, {-7, 0, end * half}, {0, 0, end});
  return b.Share();
}

// The kerbs along both edges of a stretch of road (the plain beside them is the camera's ground):
// their top and inner face, painted by a
// texture whose rows run along the road (see KerbStripes).
std::shared_ptr<const hb::Mesh> Kerbs() {
  MeshBuilder b("kerbs");
  const float half = kRoadLength / 2, top = 0.12f;
  for (float side : {-1.0f, 1.0f}) {
    const float inner = side * 7.0f, outer = side * 7.9f;
    b.Patch({inner, top, -half}, {outer, top, -half}, {outer, top, half}, {inner, top, half}, {0, 1, 0});
    b.Patch({inner, -0.04f, -half}, {inner, top, -half}, {inner, top, half}, {inner, -0.04f, half}, {-side, 0, 0});
    b.Patch({outer, -0.14f, -half}, {outer, top, -half}, {outer, top, half}, {outer, -0.14f, half}, {side, 0, 0});
  }
  return b.Share();
}

// --- the finish -----------------------------------------------------------------------------------

constexpr float kGateHalf = 7.9f;    // the pillars' centres
constexpr float kGateHeight = 7.2f;  // the beam's underside above the road

std::shared_ptr<const hb::Mesh> Gate() {
  MeshBuilder b("gate");
  for (float side : {-1.0f, 1.0f}) {
    b.Place({side * kGateHalf, 0, 0})
        .Paint(kWhite)
        .Slab(MeshBuilder::RoundedRect(1.1f, 1.1f, 0.25f), kRoadTop, kRoadTop + kGateHeight + 1.8f, 0.12f, 2);
    b.Place({side * kGateHalf, 0, 0})
        .Paint(Rgb(0x3a3556))
        .Slab(MeshBuilder::RoundedRect(1.6f, 1.6f, 0.3f), kRoadTop, kRoadTop + 0.6f, 0.08f, 2);
  }
  b.Place({});
  // The beam, its front and back chequered.
  const float y0 = kRoadTop + kGateHeight, y1 = y0 + 1.6f;
  b.Paint(kWhite).Box({0, (y0 + y1) / 2, 0}, {kGateHalf * 2 + 1.2f, y1 - y0, 0.7f});
  const int columns = 24, rows = 3;
  const float w = (kGateHalf * 2 - 0.6f) / columns, h = (y1 - y0 - 0.3f) / rows, x0 = -kGateHalf + 0.3f;
  for (float face : {-0.36f, 0.36f})
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < columns; ++c) {
        const Color check = (r + c) % 2 ? Rgb(0x15151f) : Rgb(0xfafafa);
        const float x = x0 + w * static_cast<float>(c), y = y0 + 0.15f + h * static_cast<float>(r);
        b.Paint(check).Patch({x, y, face}, {x + w, y, face}, {x + w, y + h, face}, {x, y + h, face}, {0, 0, face});
      }
  return b.Share();
}

// Glowing strips up the pillars' fronts and under the beam.
std::shared_ptr<const hb::Mesh> GateTrim() {
  MeshBuilder b("gate trim");
  for (float side : {-1.0f, 1.0f})
    b.Paint(kWhite).Box({side * (kGateHalf - 0.56f), kRoadTop + 0.6f + (kGateHeight - 0.6f) / 2, 0},
                        {0.08f, kGateHeight - 0.6f, 0.5f});
  b.Box({0, kRoadTop + kGateHeight - 0.05f, 0}, {kGateHalf * 2 - 1.2f, 0.1f, 0.5f});
  return b.Share();
}

// A chequered flag on its pole, the cloth rippling.
std::shared_ptr<const hb::Mesh> Flag() {
  MeshBuilder b("flag");
  b.Paint(Rgb(0xd8d8e0)).Slab(MeshBuilder::Circle(0.07f, 8), 0, 3.2f, 0.03f, 1);
  const int columns = 12, rows = 7;
  b.Sheet(
      rows, columns,
      [](int r, int c) {
        const float u = static_cast<float>(c) / (columns - 1), v = static_cast<float>(r) / (rows - 1);
        return Vec3{0.05f + u * 2.2f, 3.1f - v * 1.4f - u * 0.15f, std::sin(u * 5.5f) * 0.18f * u};
      },
      {0, 0, -1},
      [](int r, int c) {
        return ((r * 3 / (rows - 1)) + (c * 4 / (columns - 1))) % 2 ? Rgb(0x15151f) : Rgb(0xfafafa);
      });
  hb::Mesh mesh = b.Build();
  mesh.SetDoubleSided(true);
  return std::make_shared<const hb::Mesh>(std::move(mesh));
}

std::shared_ptr<const hb::Mesh> FinishLine() {
  MeshBuilder b("finish line");
  const int columns = 20, rows = 3;
  const float w = 14.0f / columns, d = 0.5f;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      const float x = -7 + w * static_cast<float>(c), z = -d * rows / 2 + d * static_cast<float>(r);
      b.Paint((r + c) % 2 ? Rgb(0x15151f) : Rgb(0xf4f4f8))
          .Patch({x, 0, z}, {x + w, 0, z}, {x + w, 0, z + d}, {x, 0, z + d}, {0, 1, 0});
    }
  return b.Share();
}

// --- the backdrop ---------------------------------------------------------------------------------

// A mountain range across the view: a ridge `height` high whose slopes lean back by `depth`,
// its peaks from a few waves; snow on the highest when told.
std::shared_ptr<const hb::Mesh> Range(float halfWidth, float height, float depth, float seed, Color base, Color top,
                                      bool snow) {
  MeshBuilder b("mountains");
  const int columns = 49;
  auto ridge = [=](int c) {
    const float x = static_cast<float>(c) / (columns - 1);
    float h = 0.5f + 0.22f * std::sin(x * 9.1f + seed) + 0.14f * std::sin(x * 23.7f + seed * 2.3f) +
              0.08f * std::abs(std::sin(x * 61.0f + seed * 0.7f));
    return std::clamp(h, 0.12f, 1.0f) * height;
  };
  const float rowsUp[3] = {0, 0.6f, 1};
  b.Sheet(
      3, columns,
      [=](int r, int c) {
        const float x = -halfWidth + 2 * halfWidth * static_cast<float>(c) / (columns - 1);
        const float k = rowsUp[r];
        return Vec3{x, ridge(c) * k, depth * k * k};
      },
      {0, 0.4f, -1},
      [=](int r, int c) {
        const float k = rowsUp[r];
        if (snow && r == 2 && ridge(c) > height * 0.72f) return Rgb(0xf2eef8);
        return Mix(base, top, k);
      });
  return b.Share();
}

// --- scenery --------------------------------------------------------------------------------------

// A record standing on its edge, facing -z: black vinyl with grooves, a label in the material's colour.
std::shared_ptr<const hb::Mesh> Record() {
  MeshBuilder b("record");
  const Quaternion face = Quaternion::AngleAxis(-90, {1, 0, 0});
  b.Place({}, face).Paint(Rgb(0x1c1c24, 1)).Slab(MeshBuilder::Circle(1, 20), -0.05f, 0.05f, 0.03f, 1);
  // Grooves: pale bands on the face towards the track.
  for (float r : {0.6f, 0.85f}) {
    b.Paint(Rgb(0x4a4a5a))
        .Sheet(2, 21,
               [r](int row, int c) {
                 const float a = 2 * kPi * static_cast<float>(c) / 20, radius = r + (row ? 0.025f : -0.025f);
                 return Vec3{radius * std::cos(a), 0.052f, radius * std::sin(a)};
               },
               {0, 1, 0});
  }
  b.Paint(kWhite).Slab(MeshBuilder::Circle(0.34f, 16), -0.07f, 0.07f, 0.02f, 1);
  b.Paint(Rgb(0x101014)).Slab(MeshBuilder::Circle(0.05f, 10), -0.08f, 0.08f, 0, 0);
  return b.Share();
}

std::shared_ptr<const hb::Mesh> Lamp() {
  MeshBuilder b("lamp");
  const Color metal = Rgb(0x454a66);
  b.Paint(metal).Slab(MeshBuilder::Circle(0.13f, 10), 0, 5.2f, 0.05f, 1);
  b.Box({0.7f, 5.15f, 0}, {1.5f, 0.14f, 0.16f});
  b.Box({1.35f, 5.0f, 0}, {0.5f, 0.18f, 0.36f});
  return b.Share();
}

std::shared_ptr<const hb::Mesh> LampLight() {
  MeshBuilder b("lamp light");
  b.Paint(kWhite).Box({1.35f, 4.89f, 0}, {0.42f, 0.05f, 0.3f});
  return b.Share();
}

std::shared_ptr<const hb::Mesh> Pine() {
  MeshBuilder b("pine");
  b.Paint(Rgb(0x5a3d35)).Slab(MeshBuilder::Circle(0.18f, 8), 0, 1.2f, 0, 0);
  const Color greens[3] = {Rgb(0x1f5b4c), Rgb(0x267060), Rgb(0x2f8470)};
  for (int tier = 0; tier < 3; ++tier) {
    const float y = 0.9f + 1.1f * static_cast<float>(tier), r = 1.3f - 0.32f * static_cast<float>(tier);
    std::vector<MeshBuilder::Section> cone;
    for (int k = 0; k < 2; ++k) {
      const float f = static_cast<float>(k);
      MeshBuilder::Section s;
      for (Vec2 p : MeshBuilder::Circle(std::max(0.03f, r * (1 - f)), 9)) s.loop.push_back({p.x, y + 1.6f * f, p.y});
      s.color = Mix(Times(greens[tier], 0.8f), greens[tier], f);
      cone.push_back(std::move(s));
    }
    b.Loft(cone);
  }
  return b.Share();
}

// A gem standing on its point's opposite end: six-sided, a little tilted by its placement.
std::shared_ptr<const hb::Mesh> Crystal() {
  MeshBuilder b("crystal");
  const float heights[4] = {0, 0.3f, 1.7f, 2.3f}, radii[4] = {0.32f, 0.42f, 0.36f, 0.02f};
  std::vector<MeshBuilder::Section> gem;
  for (int k = 0; k < 4; ++k) {
    MeshBuilder::Section s;
    for (Vec2 p : MeshBuilder::Circle(radii[k], 6, 15)) s.loop.push_back({p.x, heights[k], p.y});
    s.color = Mix(Rgb(0x9a8cc8), kWhite, static_cast<float>(k) / 3);
    gem.push_back(std::move(s));
  }
  b.Loft(gem);
  return b.Share();
}

std::shared_ptr<const hb::Mesh> Rock() {
  MeshBuilder b("rock");
  std::vector<Vec2> outline;
  const float radii[7] = {1.0f, 0.8f, 0.95f, 0.7f, 0.9f, 1.05f, 0.75f};
  for (int i = 0; i < 7; ++i) {
    const float a = 2 * kPi * static_cast<float>(i) / 7;
    outline.push_back({radii[i] * std::cos(a), radii[i] * 0.8f * std::sin(a)});
  }
  b.Paint(Rgb(0x595473), Rgb(0x6e6a88)).Slab(outline, -0.2f, 0.9f, 0.5f, 3);
  return b.Share();
}

// A round tree on a trunk.
std::shared_ptr<const hb::Mesh> Tree() {
  MeshBuilder b("tree");
  b.Paint(Rgb(0x5a3d35)).Slab(MeshBuilder::Circle(0.3f, 10), 0, 2.6f, 0, 0);
  std::vector<MeshBuilder::Section> crown;
  for (int k = 0; k <= 8; ++k) {
    const float a = kPi * static_cast<float>(k) / 8;
    MeshBuilder::Section s;
    for (Vec2 p : MeshBuilder::Circle(std::max(0.05f, 1.9f * std::sin(a)), 14))
      s.loop.push_back({p.x, 3.9f - 1.7f * std::cos(a), p.y});
    s.color = Mix(Rgb(0x2b7a5f), Rgb(0x5fb36a), static_cast<float>(k) / 8);
    crown.push_back(std::move(s));
  }
  b.Loft(crown);
  return b.Share();
}

}  // namespace

const std::vector<SneakerStyle>& ShoeStyles() {
  static const std::vector<SneakerStyle> styles = [] {
    std::vector<SneakerStyle> s(4);
    // A low runner on a sole that rises to the heel.
    s[0] = {.length = 1.1f,
            .halfWidth = 0.25f,
            .soleHeel = 0.1f,
            .soleToe = 0.05f,
            .collar = 0.4f,
            .toe = 0.19f,
            .upperTop = Rgb(0xff7a93),
            .upperBottom = Rgb(0xe8385e),
            .sole = Rgb(0xf4f4f8),
            .accent = Rgb(0xffffff),
            .toeCap = Rgb(0xffb3c1)};
    // A high-top with a padded collar and an ankle patch.
    s[1] = {.length = 1.06f,
            .halfWidth = 0.27f,
            .soleHeel = 0.08f,
            .soleToe = 0.07f,
            .collar = 0.72f,
            .toe = 0.21f,
            .padded = true,
            .upperTop = Rgb(0x6fc3ff),
            .upperBottom = Rgb(0x1f7fd6),
            .sole = Rgb(0xf4f4f8),
            .accent = Rgb(0xffd23f),
            .toeCap = Rgb(0xf4f4f8)};
    // A flat skate shoe: long and low on a thick gum sole.
    s[2] = {.length = 1.18f,
            .halfWidth = 0.3f,
            .soleHeel = 0.13f,
            .soleToe = 0.13f,
            .collar = 0.3f,
            .toe = 0.17f,
            .upperTop = Rgb(0x6ff0a6),
            .upperBottom = Rgb(0x1fae5c),
            .sole = Rgb(0xd8b27a),
            .accent = Rgb(0x173d2a),
            .toeCap = Rgb(0xa8f5c8)};
    // A hiking boot: tall and chunky on a lugged sole, with a pull loop.
    s[3] = {.length = 1.12f,
            .halfWidth = 0.29f,
            .soleHeel = 0.1f,
            .soleToe = 0.08f,
            .collar = 0.82f,
            .toe = 0.26f,
            .lugs = true,
            .upperTop = Rgb(0xb38cff),
            .upperBottom = Rgb(0x6a3fd6),
            .sole = Rgb(0x3a2f55),
            .accent = Rgb(0xffc93c),
            .laces = Rgb(0xffc93c),
            .toeCap = Rgb(0x4a3d6e)};
    return s;
  }();
  return styles;
}

std::shared_ptr<hb::Texture2D> KerbStripes() {
  // Eight rows a block, so the smoothing between rows blurs only the blocks' edges.
  const int blocks = static_cast<int>(kRoadLength / 1.5f), rows = 8;
  auto texture = std::make_shared<hb::Texture2D>(1, blocks * rows, "kerb");
  for (int y = 0; y < blocks * rows; ++y) texture->SetPixel(0, y, (y / rows) % 2 ? Rgb(0xf0eef5) : Rgb(0xd6334f));
  return texture;
}

std::shared_ptr<const MainGameMeshes> MainGameMeshes::Make() {
  auto m = std::make_shared<MainGameMeshes>();
  for (SneakerStyle style : ShoeStyles()) {
    style.sole = kLeftSole;
    m->shoes.push_back(Sneaker(style).Build());
    style.sole = kRightSole;
    m->rightShoes.push_back(Sneaker(style).Build());
  }
  m->singleTile = Tile(MeshBuilder::Circle(kSingleRadius, 18));
  m->doubleTile = Tile(MeshBuilder::RoundedRect(kDoubleSize.x, kDoubleSize.y, 0.32f, 2));
  m->singleTrim = SingleTrim();
  m->doubleTrim = DoubleTrim();
  m->singlePlate = Plate(MeshBuilder::Circle(kSingleRadius * 0.66f, 14));
  m->doublePlate = Plate(MeshBuilder::RoundedRect(kDoubleSize.x * 0.56f, kDoubleSize.y * 0.7f, 0.2f, 1));
  m->road = Road();
  m->kerbs = Kerbs();
  m->gate = Gate();
  m->gateTrim = GateTrim();
  m->flag = Flag();
  m->finishLine = FinishLine();
  m->mountains = {Range(260, 24, 30, 1.3f, Rgb(0x2c1f4a), Rgb(0x4a3570), false),
                  Range(330, 38, 45, 4.1f, Rgb(0x4a2f63), Rgb(0x6e4f8f), false),
                  Range(420, 58, 60, 2.2f, Rgb(0x6a4a85), Rgb(0x9a7fb8), true)};
  m->record = Record();
  m->lamp = Lamp();
  m->lampLight = LampLight();
  m->pine = Pine();
  m->crystal = Crystal();
  m->rock = Rock();
  m->tree = Tree();
  return m;
}

}  // namespace hb::scenes
