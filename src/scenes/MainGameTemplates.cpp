#include "scenes/MainGameTemplates.h"

#include "game/ColumnControler.h"
#include "game/ColumnEvent.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/io/SpriteLibrary.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/ParticleSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/SpriteRenderer.h"
#include "platform/ui/TextLabel.h"
#include "platform/scene/Texture2D.h"

namespace Scenes {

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

// The hit animation: the part dips and comes back, then tells its ColumnEvent it is over.
std::shared_ptr<const hb::AnimationClip> HitClip() {
  static const auto clip = [] {
    auto c = std::make_shared<hb::AnimationClip>("Hit", 0.3f);
    c->AddCurve("", hb::AnimatedProperty::LocalScaleY, hb::AnimationCurve{{0, 1}, {0.1f, 0.7f}, {0.3f, 1}});
    c->AddEvent(0.3f, "EventTriggerShoeEnd");
    return std::shared_ptr<const hb::AnimationClip>(c);
  }();
  return clip;
}

// A landing part: trigger (off until the column is the target), kinematic body, hit animation,
// the three option visuals and two number labels.
void BuildPart(hb::GameObject& part, ColumnEvent::ColumnType type, const std::shared_ptr<const MainGameArt>& art) {
  auto& collider = part.AddComponent<hb::BoxCollider>(hb::Vec3{0, 0, kLandingCentreZ},
                                                      hb::Vec3{kPartWidth, kTriggerHeight, kPartDepth}, true);
  collider.SetEnabled(false);
  auto& body = part.AddComponent<hb::Rigidbody>();
  body.SetIsKinematic(true);
  body.SetUseGravity(false);
  // Off until a landing switches it on: a first frame longer than the clip would otherwise play it
  // through, drop the part and remove the column before the run starts.
  auto& hit = part.AddComponent<hb::Animator>();
  hit.AddState({.name = "Hit", .clip = HitClip()});
  hit.SetEnabled(false);
  part.AddComponent<hb::MeshRenderer>(art->columnMaterial);

  hb::GameObject& options = Child(part, "Options");
  Child(options, "Option1").AddComponent<hb::MeshRenderer>(art->columnMaterial);
  hb::GameObject& option2 = Child(options, "Option2");
  option2.AddComponent<hb::MeshRenderer>(std::make_shared<hb::Material>(), hb::MeshShape::Quad);
  hb::GameObject& option3 = Child(options, "Option3");
  auto& image = option3.AddComponent<hb::Image>();
  image.SetRaycastTarget(false);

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
  art->palette = {{0.98f, 0.36f, 0.45f, 1}, {0.27f, 0.75f, 0.96f, 1}, {0.55f, 0.9f, 0.35f, 1},
                  {0.99f, 0.8f, 0.25f, 1},  {0.7f, 0.45f, 0.95f, 1}};
  // Symbols 0-2 stand on single columns, 3-7 on the left halves of doubles, 8-12 on the right.
  for (int i = 0; i < 13; ++i) art->option3Sprites.push_back(picture("symbol" + std::string(i < 10 ? "0" : "") + std::to_string(i)));
  for (int i = 0; i < 6; ++i)
    art->option2Textures.push_back(std::const_pointer_cast<hb::Texture2D>(picture("pattern" + std::to_string(i))->texture()));
  art->effectSprite = picture("hit_ring");
  return art;
}

hb::Template FillerColumn(std::shared_ptr<const MainGameArt> art) {
  return {"Filler", [art](hb::GameObject& root) {
            auto& controller = root.AddComponent<ColumnControler>();
            controller.single = true;
            controller.listColorsOp3 = art->palette;
            BuildPart(Child(root, "Mid"), ColumnEvent::ColumnType::MID, art);
          }};
}

hb::Template NoteColumn(std::shared_ptr<const MainGameArt> art) {
  return {"Note", [art](hb::GameObject& root) {
            auto& controller = root.AddComponent<ColumnControler>();
            controller.single = false;
            controller.listColorsOp3 = art->palette;
            hb::GameObject& left = Child(root, "Left", {-1.9f, 0, 0});
            hb::GameObject& right = Child(root, "Right", {1.9f, 0, 0});
            BuildPart(left, ColumnEvent::ColumnType::LEFT, art);
            BuildPart(right, ColumnEvent::ColumnType::RIGHT, art);
            MarkDoubleHalf(left, -1, art);
            MarkDoubleHalf(right, 1, art);
          }};
}

hb::Template Finish() {
  return {"Finish", [](hb::GameObject& root) {
            hb::GameObject& landing = Child(root, "Landing");
            auto& collider =
                landing.AddComponent<hb::BoxCollider>(hb::Vec3{0, 0, kLandingCentreZ}, hb::Vec3{20, kTriggerHeight, kPartDepth}, true);
            collider.SetEnabled(false);
            hb::GameObject& options = Child(landing, "Options");
            for (int i = 0; i < 3; ++i)
              Child(options, "Gate" + std::to_string(i + 1))
                  .AddComponent<hb::MeshRenderer>(std::make_shared<hb::Material>(hb::Color{1, 1, 1, 1}));
            // The goal line the landing shoe enters; wide, so any spread of the shoes reaches it.
            hb::GameObject& goal = Child(root, "Goal");
            goal.SetTag("End");
            goal.AddComponent<hb::BoxCollider>(hb::Vec3{}, hb::Vec3{20, kTriggerHeight, kPartDepth}, true);
          }};
}

hb::Template HitEffect(std::shared_ptr<const MainGameArt> art) {
  return {"Effect", [art](hb::GameObject& root) {
            root.GetTransform().SetLocalScale({1.8f, 1.8f, 1.8f});  // the ring a little wider than the part it rings
            root.AddComponent<hb::SpriteRenderer>(art->effectSprite);
            hb::ParticleSystemSettings settings;
            settings.duration = 0.4f;
            settings.burstCount = 12;
            settings.startLifetime = 0.6f;
            settings.startSpeed = 3;
            Child(root, "Sparks").AddComponent<hb::ParticleSystem>(settings);
          }};
}

hb::Template SceneryPiece(hb::Color color, float width) {
  return {"Piece", [color, width](hb::GameObject& root) {
            root.GetTransform().SetLocalScale({width, 0.5f, width});
            root.AddComponent<hb::MeshRenderer>(std::make_shared<hb::Material>(color)).SetScenery(true);
          }};
}

hb::Template SceneryModel(float lift) {
  return {"Tree", [lift](hb::GameObject& root) {
            hb::GameObject& trunk = Child(root, "Trunk", {0, lift, 0});
            trunk.GetTransform().SetLocalScale({1, 4, 1});
            trunk.AddComponent<hb::MeshRenderer>(std::make_shared<hb::Material>(hb::Color{0.2f, 0.55f, 0.3f, 1})).SetScenery(true);
          }};
}

}  // namespace Scenes
