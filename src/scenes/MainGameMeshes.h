// The main game's models, made by code when the scene is built: the sneakers of the four shoe
// choices, the column tiles, the road, the finish gate, the mountains behind the track and the
// scenery beside it. Every mesh is shared by all the renderers that draw it (drawn instanced).
//
// Heights are in the track's own frame: the road's surface at y = kRoadTop below a column's
// origin, a column's landing surface at kTileTop, the shoes' soles at their model's origin.
#pragma once

#include <memory>
#include <vector>

#include "platform/scene/Math.h"
#include "platform/scene/Mesh.h"
#include "platform/scene/Texture2D.h"

namespace hb::scenes {

// A column's tile, relative to its part's origin: it stands on the road and the shoes land on its
// top; its side shows the material's colour just under the rounded top edge and darkens below.
inline constexpr float kRoadTop = -0.9f;
inline constexpr float kTileTop = -0.2f;
inline constexpr float kSingleRadius = 1.15f;
inline constexpr hb::Vec2 kDoubleSize{1.7f, 1.4f};
// How far each shoe of a closed pair stands from the pair's centre.
inline constexpr float kShoeSideOffset = 0.38f;
// The sneakers' size on the track.
inline constexpr float kShoeScale = 1.35f;

// One shoe choice: its sneaker's shape and colours (the picker's pictures show the same four).
struct SneakerStyle {
  float length = 1.1f;
  float halfWidth = 0.26f;
  float soleHeel = 0.1f;  // the sole's thickness at the heel and at the toe
  float soleToe = 0.07f;
  float collar = 0.36f;  // the upper's height above the sole at the heel
  float toe = 0.18f;     // and over the toes
  bool padded = false;   // a padded ring round the collar and a patch over the ankle
  bool lugs = false;     // a lugged sole
  hb::Color upperTop, upperBottom, sole, accent, laces{0.97f, 0.97f, 1, 1}, toeCap;
};

// The four choices, in the picker's order: a low runner, a high-top, a flat skate shoe, a boot.
const std::vector<SneakerStyle>& ShoeStyles();

// Whatever the model, the left shoe stands on a crimson sole and the right on a blue one, so the
// two feet stay apart for colour-blind players too (a CIEDE2000 distance of at least 20 under
// protanopia and deuteranopia, checked by the palette test).
inline constexpr hb::Color kLeftSole{0.85f, 0.17f, 0.28f, 1};
inline constexpr hb::Color kRightSole{0.3f, 0.45f, 0.95f, 1};

struct MainGameMeshes {
  std::vector<std::shared_ptr<const hb::Mesh>> shoes;        // one per style, a left shoe on kLeftSole
  std::vector<std::shared_ptr<const hb::Mesh>> rightShoes;   // the same on kRightSole (to be mirrored)
  std::shared_ptr<const hb::Mesh> singleTile, doubleTile;    // in the material's colour
  std::shared_ptr<const hb::Mesh> singleTrim, doubleTrim;    // glowing marks of the kind
  std::shared_ptr<const hb::Mesh> singlePlate, doublePlate;  // the top inlay (uv across it)
  std::shared_ptr<const hb::Mesh> road;                      // one stretch of road, its markings laid in
  std::shared_ptr<const hb::Mesh> kerbs;                     // its kerbs, painted by KerbStripes()
  std::shared_ptr<const hb::Mesh> gate, gateTrim, flag, finishLine;
  std::vector<std::shared_ptr<const hb::Mesh>> mountains;  // near, middle, far
  std::shared_ptr<const hb::Mesh> record, lamp, lampLight, pine, crystal, rock, tree;

  static std::shared_ptr<const MainGameMeshes> Make();
};

// How long one stretch of road is (two leapfrog along the track).
inline constexpr float kRoadLength = 300;

// The kerbs' red and white blocks, 1.5 units each, as the rows of a picture one pixel wide.
std::shared_ptr<hb::Texture2D> KerbStripes();

}  // namespace hb::scenes
