#include "scenes/MainGameTemplates.h"

#include <algorithm>
#include <cmath>

#include "game/ColumnControler.h"
#include "game/ColumnEvent.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/io/SpriteLibrary.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Gradient.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/ParticleSystem.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/SpriteRenderer.h"
#include "platform/scene/Texture2D.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"

namespace hb::scenes {

namespace {

hb::GameObject& Child(hb::GameObject& parent, std::string name, hb::Vec3 local = {}) {
  hb::GameObject& child = parent.GetScene().CreateObject(std::move(name), &parent);
  child.GetTransform().SetLocalPosition(local);
  return child;
}

// A plain white picture, in place of one the art library lacks, so the authored lists stay full.
std::shared_ptr<hb::Sprite> Plain(std::string name) {
  auto texture = std::make_shared<hb::Texture2D>(4, 4, name);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) texture->SetPixel(x, y, {1, 1, 1, 1});
  return hb::Sprite::Create(std::move(texture), std::move(name));
}

// The hit animation: the tile is pressed into the road and springs back while its glow flashes
// white (unless `flash` is off), then it tells its ColumnEvent it is over. The tile's foot stays on
// the road: scaled about the part's origin above it, it is moved down as it squashes.
std::shared_ptr<const hb::AnimationClip> HitClip(hb::Color glow, bool flash) {
  auto c = std::make_shared<hb::AnimationClip>(flash ? "Hit" : ColumnEvent::kHitWithoutFlash, 0.3f);
  const float squash = 0.78f;
  c->AddCurve("", hb::AnimatedProperty::LocalScaleY,
              hb::AnimationCurve{{0, 1}, {0.08f, squash}, {0.2f, 1.06f}, {0.3f, 1}});
  c->AddCurve("", hb::AnimatedProperty::LocalPositionY,
              hb::AnimationCurve{{0, 0}, {0.08f, kRoadTop * (1 - squash)}, {0.2f, kRoadTop * -0.06f}, {0.3f, 0}});
  for (auto axis : {hb::AnimatedProperty::LocalScaleX, hb::AnimatedProperty::LocalScaleZ})
    c->AddCurve("", axis, hb::AnimationCurve{{0, 1}, {0.08f, 1.08f}, {0.2f, 0.98f}, {0.3f, 1}});
  const hb::AnimatedProperty channels[3] = {hb::AnimatedProperty::ColorR, hb::AnimatedProperty::ColorG,
                                            hb::AnimatedProperty::ColorB};
  const float base[3] = {glow.r, glow.g, glow.b};
  if (flash)
    for (int i = 0; i < 3; ++i) c->AddCurve("Trim", channels[i], hb::AnimationCurve{{0, 1.6f}, {0.3f, base[i]}});
  c->AddEvent(0.3f, "EventTriggerShoeEnd");
  return c;
}

// A landing part: trigger (off until the column is the target), kinematic body, hit animation,
// its tile on its plinth with the glowing marks of its kind, the three option visuals on the
// tile's top and two number labels.
void BuildPart(hb::GameObject& part, ColumnEvent::ColumnType type, const std::shared_ptr<const MainGameArt>& art,
               const Meshes& meshes) {
  const bool single = type == ColumnEvent::ColumnType::MID;
  const hb::Color glow = single ? kSingleGlow : kDoubleGlow;
  auto& collider = part.AddComponent<hb::BoxCollider>(hb::Vec3{0, 0, kLandingCentreZ},
                                                      hb::Vec3{kPartWidth, kTriggerHeight, kPartDepth}, true);
  collider.SetEnabled(false);
  auto& body = part.AddComponent<hb::Rigidbody>();
  body.SetIsKinematic(true);
  body.SetUseGravity(false);
  // Off until a landing switches it on: a first frame longer than the clip would otherwise play it
  // through, drop the part and remove the column before the run starts.
  auto& hit = part.AddComponent<hb::Animator>();
  hit.AddState({.name = "Hit", .clip = HitClip(glow, true)});
  hit.AddState({.name = ColumnEvent::kHitWithoutFlash, .clip = HitClip(glow, false)});
  hit.SetEnabled(false);
  part.AddComponent<hb::MeshRenderer>(art->columnMaterial, single ? meshes->singleTile : meshes->doubleTile);

  // Option 1 is the tile in the material's colour: nothing more to show. Option 2 lays a
  // textured plate on the top, option 3 a picture.
  hb::GameObject& options = Child(part, "Options");
  Child(options, "Option1");
  hb::GameObject& option2 = Child(options, "Option2");
  option2.AddComponent<hb::MeshRenderer>(std::make_shared<hb::Material>(),
                                         single ? meshes->singlePlate : meshes->doublePlate);
  // The picture lies on the top, its upper edge away from the camera.
  hb::GameObject& option3 = Child(options, "Option3", {0, kTileTop + 0.05f, 0});
  option3.GetTransform().SetLocalEulerAngles({90, 0, 0});
  const float picture = single ? kSingleRadius * 1.15f : kDoubleSize.y * 0.72f;
  option3.GetTransform().SetLocalScale({picture, picture, 1});
  auto& image = option3.AddComponent<hb::Image>();
  image.SetRaycastTarget(false);

  hb::GameObject& trim = Child(part, "Trim");
  // The left half's arrow points left.
  if (type == ColumnEvent::ColumnType::LEFT) trim.GetTransform().SetLocalScale({-1, 1, 1});
  auto& trimRenderer = trim.AddComponent<hb::MeshRenderer>(std::make_shared<hb::Material>(glow),
                                                           single ? meshes->singleTrim : meshes->doubleTrim);
  trimRenderer.SetLit(false);

  auto& number = part.AddComponent<hb::TextLabel>();
  number.SetRaycastTarget(false);
  auto& numOut = options.AddComponent<hb::TextLabel>();
  numOut.SetRaycastTarget(false);

  auto& event = part.AddComponent<ColumnEvent>();
  event.type = type;
  event.listSpritesOp3 = art->option3Sprites;
  event.listSpritesOp2 = art->option2Textures;
  event.ImageOp2 = &option2;
  event.ImageOp3 = &image;
  event.OptionObj = &options;
  event.Effect = HitEffect(art);
  event.matColumn = art->columnMaterial;
  event.numberColumn = &number;
  event.NumOut = &numOut;
}

// A double column's half carries a post on its outer edge, taller than the part and in a colour
// of its own, so that a double reads apart from a single by its outline as well as its colour
// (the shoes land on the inner side, clear of it).
void MarkDoubleHalf(hb::GameObject& part, float outward, const std::shared_ptr<const MainGameArt>& art) {
  hb::GameObject& post = Child(part, "Marker", {outward * 0.4f, 0.9f, 0});
  post.GetTransform().SetLocalScale({0.2f, 1.8f, 0.7f});
  post.AddComponent<hb::MeshRenderer>(art->doubleMarking);
}

hb::GameObject& Mesh(hb::GameObject& parent, std::string name, std::shared_ptr<const hb::Mesh> mesh, hb::Color color,
                     hb::Vec3 at = {}, bool lit = true) {
  hb::GameObject& object = Child(parent, std::move(name), at);
  auto& renderer = object.AddComponent<hb::MeshRenderer>(std::make_shared<hb::Material>(color), std::move(mesh));
  renderer.SetLit(lit);
  return object;
}

hb::GameObject& SceneryMesh(hb::GameObject& parent, std::string name, std::shared_ptr<const hb::Mesh> mesh,
                            hb::Color color, hb::Vec3 at, float yaw = 0, float scale = 1, bool lit = true) {
  hb::GameObject& object = Mesh(parent, std::move(name), std::move(mesh), color, at, lit);
  object.GetTransform().SetLocalEulerAngles({0, yaw, 0});
  object.GetTransform().SetLocalScale({scale, scale, scale});
  object.GetComponent<hb::MeshRenderer>()->SetScenery(true);
  return object;
}

}  // namespace

std::shared_ptr<const MainGameArt> MainGameArt::Make(hb::Engine& engine) {
  hb::SpriteLibrary& library = hb::SpriteLibrary::Of(engine);
  auto picture = [&library](const std::string& name) {
    std::shared_ptr<hb::Sprite> sprite = library.Get(name);
    return sprite ? sprite : Plain(name);
  };
  auto art = std::make_shared<MainGameArt>();
  art->columnMaterial = std::make_shared<hb::Material>(hb::Color{0.98f, 0.75f, 0.2f, 1}, "Column");
  art->doubleMarking = std::make_shared<hb::Material>(hb::Color{0.24f, 0.6f, 0.56f, 1}, "DoubleMarking");
  // The pictures' tints, which the shoes land on: light colours that stay clear of the crimson and
  // the blue sole for red-green colour-blind players too (pinks and violets do not).
  art->palette = {{0.25f, 0.95f, 0.85f, 1},
                  {0.45f, 0.9f, 0.95f, 1},
                  {0.55f, 0.9f, 0.35f, 1},
                  {0.99f, 0.8f, 0.25f, 1},
                  {0.95f, 0.95f, 0.35f, 1}};
  // Symbols 0-2 stand on single columns, 3-7 on the left halves of doubles, 8-12 on the right.
  for (int i = 0; i < 13; ++i)
    art->option3Sprites.push_back(picture("symbol" + std::string(i < 10 ? "0" : "") + std::to_string(i)));
  for (int i = 0; i < 6; ++i)
    art->option2Textures.push_back(
        std::const_pointer_cast<hb::Texture2D>(picture("pattern" + std::to_string(i))->texture()));
  art->effectSprite = picture("hit_ring");
  return art;
}

hb::Template FillerColumn(const std::shared_ptr<const MainGameArt>& art, const Meshes& meshes) {
  return {"Filler", [art, meshes](hb::GameObject& root) {
            auto& controller = root.AddComponent<ColumnControler>();
            controller.single = true;
            controller.listColorsOp3 = art->palette;
            BuildPart(Child(root, "Mid"), ColumnEvent::ColumnType::MID, art, meshes);
          }};
}

hb::Template NoteColumn(const std::shared_ptr<const MainGameArt>& art, const Meshes& meshes) {
  return {"Note", [art, meshes](hb::GameObject& root) {
            auto& controller = root.AddComponent<ColumnControler>();
            controller.single = false;
            controller.listColorsOp3 = art->palette;
            hb::GameObject& left = Child(root, "Left", {-1.9f, 0, 0});
            hb::GameObject& right = Child(root, "Right", {1.9f, 0, 0});
            BuildPart(left, ColumnEvent::ColumnType::LEFT, art, meshes);
            BuildPart(right, ColumnEvent::ColumnType::RIGHT, art, meshes);
            MarkDoubleHalf(left, -1, art);
            MarkDoubleHalf(right, 1, art);
          }};
}

namespace {

// The flags' flutter, looping.
std::shared_ptr<const hb::AnimationClip> FlutterClip() {
  auto c = std::make_shared<hb::AnimationClip>("Flutter", 1.2f, true);
  c->AddCurve("", hb::AnimatedProperty::LocalEulerY, hb::AnimationCurve{{0, -10}, {0.6f, 12}, {1.2f, -10}});
  return c;
}

}  // namespace

hb::Template Finish(const Meshes& meshes) {
  return {"Finish", [meshes](hb::GameObject& root) {
            hb::GameObject& landing = Child(root, "Landing");
            auto& collider = landing.AddComponent<hb::BoxCollider>(hb::Vec3{0, 0, kLandingCentreZ},
                                                                   hb::Vec3{20, kTriggerHeight, kPartDepth}, true);
            collider.SetEnabled(false);
            hb::GameObject& options = Child(landing, "Options");
            // One gate per graphics option: gold, silver, and neon pink.
            const hb::Color gates[3] = {{1, 0.8f, 0.32f, 1}, {0.86f, 0.87f, 0.96f, 1}, {1, 0.42f, 0.62f, 1}};
            const hb::Color glows[3] = {{1, 0.93f, 0.6f, 1}, {0.55f, 0.95f, 1, 1}, {1, 0.6f, 0.95f, 1}};
            for (int i = 0; i < 3; ++i) {
              hb::GameObject& gate = Child(options, "Gate" + std::to_string(i + 1));
              Mesh(gate, "Arch", meshes->gate, gates[i]);
              Mesh(gate, "Glow", meshes->gateTrim, glows[i], {}, false);
              for (float side : {-1.0f, 1.0f}) {
                hb::GameObject& flag = Mesh(gate, side < 0 ? "FlagLeft" : "FlagRight", meshes->flag, {1, 1, 1, 1},
                                            {side * 7.9f, kRoadTop + 9.0f, 0});
                // The left flag flies to the left.
                flag.GetTransform().SetLocalScale({side, 1, 1});
                auto& flutter = flag.AddComponent<hb::Animator>();
                flutter.AddState({.name = "Flutter", .clip = FlutterClip(), .speed = side < 0 ? 1.0f : 0.85f});
              }
            }
            // The goal line the landing shoe enters; wide, so any spread of the shoes reaches it.
            hb::GameObject& goal = Child(root, "Goal");
            goal.SetTag("End");
            goal.AddComponent<hb::BoxCollider>(hb::Vec3{}, hb::Vec3{20, kTriggerHeight, kPartDepth}, true);
            Mesh(root, "Line", meshes->finishLine, {1, 1, 1, 1}, {0, kRoadTop + 0.03f, 0});
          }};
}

namespace {

// The ring of a landing: it spreads from under the shoes to past the tile's edge and fades.
std::shared_ptr<const hb::AnimationClip> BurstClip(float unit) {
  auto c = std::make_shared<hb::AnimationClip>("Burst", 0.5f);
  const hb::AnimationCurve grow{{0, 0.7f * unit}, {0.18f, 2.3f * unit}, {0.5f, 3.1f * unit}};
  c->AddCurve("", hb::AnimatedProperty::LocalScaleX, grow);
  c->AddCurve("", hb::AnimatedProperty::LocalScaleY, grow);
  c->AddCurve("", hb::AnimatedProperty::ColorA, hb::AnimationCurve{{0, 0.95f}, {0.2f, 0.75f}, {0.5f, 0}});
  return c;
}

}  // namespace

hb::Template HitEffect(const std::shared_ptr<const MainGameArt>& art) {
  return {"Effect", [art](hb::GameObject& root) {
            // Flat on the tile's top; the ring picture is a unit wide at scale 1.
            root.GetTransform().SetLocalPosition({0, kTileTop + 0.07f, 0});
            root.GetTransform().SetLocalEulerAngles({90, 0, 0});
            root.AddComponent<hb::SpriteRenderer>(art->effectSprite);
            const float width = art->effectSprite ? art->effectSprite->rect().width : 0;
            const float unit = width > 0 ? hb::SpriteRenderer::kPixelsPerUnit / width : 1;
            root.AddComponent<hb::Animator>().AddState({.name = "Burst", .clip = BurstClip(unit)});
            hb::ParticleSystemSettings sparks;
            sparks.duration = 0.4f;
            sparks.burstCount = 18;
            sparks.startLifetime = 0.6f;
            sparks.startSpeed = 4;
            sparks.startSize = 0.22f;
            sparks.gravityModifier = 0.6f;
            Child(root, "Sparks").AddComponent<hb::ParticleSystem>(sparks);
            // A flash of light over the tile, added to what is under it.
            hb::ParticleSystemSettings flash;
            flash.duration = 0.3f;
            flash.burstCount = 1;
            flash.maxParticles = 1;
            flash.startLifetime = 0.32f;
            flash.startSpeed = 0;
            flash.startSize = 3.4f;
            flash.startColor = {1, 0.95f, 0.85f, 0.8f};
            auto& light = Child(root, "Flash").AddComponent<hb::ParticleSystem>(flash);
            hb::Gradient fade;
            fade.SetKeys({{{1, 1, 1, 1}, 0}}, {{1, 0}, {0, 1}});
            light.SetColorOverLifetime(fade);
          }};
}

std::vector<hb::Template> SceneryPieces(const Meshes& meshes) {
  const hb::Color plain{1, 1, 1, 1};
  hb::Template grove{"Grove", [meshes, plain](hb::GameObject& root) {
                       SceneryMesh(root, "Pine", meshes->pine, plain, {-11, 0, 2}, 0, 1.5f);
                       SceneryMesh(root, "Pine", meshes->pine, plain, {-15, 0, -5}, 40, 1.9f);
                       SceneryMesh(root, "Pine", meshes->pine, plain, {13.5f, 0, -3}, 80, 1.7f);
                       SceneryMesh(root, "Rock", meshes->rock, plain, {10.5f, 0, 5}, 30, 1.1f);
                       SceneryMesh(root, "Rock", meshes->rock, plain, {-9.5f, 0, -7}, 120, 0.7f);
                     }};
  hb::Template lamps{"Lamps", [meshes, plain](hb::GameObject& root) {
                       for (float side : {-1.0f, 1.0f}) {
                         // The arm reaches over the road.
                         hb::GameObject& lamp =
                             SceneryMesh(root, "Lamp", meshes->lamp, plain, {side * 9, 0, 0}, side < 0 ? 0.0f : 180.0f);
                         SceneryMesh(lamp, "Light", meshes->lampLight, {1, 0.86f, 0.55f, 1}, {}, 0, 1, false);
                       }
                       SceneryMesh(root, "Rock", meshes->rock, plain, {-13, 0, 6}, 200, 1.3f);
                       SceneryMesh(root, "Pine", meshes->pine, plain, {14, 0, 8}, 10, 1.4f);
                     }};
  hb::Template crystals{
      "Crystals", [meshes](hb::GameObject& root) {
        const hb::Color pink{1, 0.55f, 0.85f, 1}, cyan{0.45f, 0.9f, 1, 1};
        struct Spot {
          float x, z, yaw, scale, tilt;
          bool pinkOne;
        };
        const Spot spots[] = {{-10.5f, 0, 10, 1.2f, 12, true},     {-11.5f, 1.5f, 50, 0.8f, -18, false},
                              {-12.5f, -1, 80, 1.5f, 5, true},     {11, -4, 30, 1.0f, -10, false},
                              {12.5f, -2.5f, 140, 1.6f, 14, true}, {11.8f, -6, 60, 0.7f, 20, false}};
        for (const Spot& s : spots) {
          hb::GameObject& gem =
              SceneryMesh(root, "Crystal", meshes->crystal, s.pinkOne ? pink : cyan, {s.x, 0, s.z}, s.yaw, s.scale);
          gem.GetTransform().SetLocalEulerAngles({s.tilt, s.yaw, s.tilt * 0.5f});
        }
      }};
  return {grove, lamps, crystals};
}

hb::Template SceneryModel(float lift, const Meshes& meshes) {
  return {"Tree", [lift, meshes](hb::GameObject& root) {
            SceneryMesh(root, "Trunk", meshes->tree, {1, 1, 1, 1}, {0, lift, 0}, 0, 1.4f);
          }};
}

}  // namespace hb::scenes
