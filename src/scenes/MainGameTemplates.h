// The authored templates of the main game and the art they share: the filler column (single, one
// MID part), the note column (double, LEFT and RIGHT parts, each marked by a post on its outer
// edge), the finish, the hit effect and the scenery segments. Pictures come from the art library
// (the art tool's patterns, symbols and ring); every authored list is filled, with plain white
// pictures where the library has none. The models are MainGameMeshes': a single is a round pad
// with a ringed top and a gold glow, a double's halves square tiles with outward arrows and a cyan
// glow, each standing on the road on its plinth.
#pragma once

#include <memory>
#include <vector>

#include "platform/scene/Engine.h"
#include "platform/scene/Material.h"
#include "platform/scene/Math.h"
#include "scenes/MainGameMeshes.h"

namespace hb {
class Sprite;
class Texture2D;
}  // namespace hb

namespace hb::scenes {

struct MainGameArt {
  std::shared_ptr<hb::Material> columnMaterial;             // shared by every column
  std::shared_ptr<hb::Material> doubleMarking;              // the post on each half of a double column
  std::vector<hb::Color> palette;                           // column colours drawn at start
  std::vector<std::shared_ptr<hb::Sprite>> option3Sprites;  // 13: 0-2 MID, 3-7 LEFT, 8-12 RIGHT
  std::vector<std::shared_ptr<hb::Texture2D>> option2Textures;
  std::shared_ptr<hb::Sprite> effectSprite;  // the ring of a landing

  static std::shared_ptr<const MainGameArt> Make(hb::Engine& engine);
};

// Sizes the shoes and the ground are laid out against.
inline constexpr float kPartWidth = 2.4f;    // x extent of a landing part's trigger
inline constexpr float kPartDepth = 0.4f;    // z extent: short, so the contact starts as p nears 1
inline constexpr float kTriggerHeight = 40;  // tall, so a contact does not depend on the hop's height
inline constexpr float kShoeDepth = 0.2f;    // z extent of the landing shoe's collider
// A landing trigger sits just beyond its column's centre, so that the shoe's contact begins the
// moment the column's centre reaches the shoes (z = 0), when its note is heard, not a few
// hundredths of a second before.
inline constexpr float kLandingCentreZ = (kPartDepth + kShoeDepth) / 2;

// The glow of each kind of column, so singles and doubles tell apart at a glance.
inline constexpr hb::Color kSingleGlow{1, 0.86f, 0.45f, 1};
inline constexpr hb::Color kDoubleGlow{0.35f, 0.92f, 1, 1};

using Meshes = std::shared_ptr<const MainGameMeshes>;

hb::Template FillerColumn(const std::shared_ptr<const MainGameArt>& art, const Meshes& meshes);
hb::Template NoteColumn(const std::shared_ptr<const MainGameArt>& art, const Meshes& meshes);
// The finish: a chequered gate over the road (in the colour of the level's graphics option) with
// flags on its pillars, and the finish line.
hb::Template Finish(const Meshes& meshes);
// A landing's effect on the landing part: a ring that spreads over the tile and fades, sparks,
// and a flash of light.
hb::Template HitEffect(const std::shared_ptr<const MainGameArt>& art);
// The dressings a scenery segment draws from (pines and rocks, street lamps, crystals), and the
// big tree it sometimes adds, its trunk's foot `lift` above where it is placed.
std::vector<hb::Template> SceneryPieces(const Meshes& meshes);
hb::Template SceneryModel(float lift, const Meshes& meshes);

}  // namespace hb::scenes
