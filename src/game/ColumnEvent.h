// One part of a column (the landing part is child 0 of the column root; a double column's second
// half is child 1). It shows the visuals of the level's graphics option, reports a landing of the
// shoe (tag "Shoe") and a miss (the part reaching the object tagged "Ground" unhit), plays the hit
// effect (none while flashing is reduced) and keeps the landing streak.
#pragma once

#include <memory>
#include <vector>

#include "game/GraphicMode.h"
#include "platform/scene/Component.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Gradient.h"
#include "platform/scene/Material.h"
#include "platform/scene/Math.h"
#include "platform/scene/Object.h"

namespace hb {
class Animator;
class Collider;
class GameObject;
class Image;
class Sprite;
class TextLabel;
class Texture2D;
}  // namespace hb
class ColumnControler;

class ColumnEvent : public hb::Component {
 public:
  enum class ColumnType { LEFT = 0, MID = 1, RIGHT = 2 };
  // The hit animation's state without its flash, played instead of the default one for a player
  // who asked for reduced flashing (a part built without it plays the default).
  static constexpr const char* kHitWithoutFlash = "HitWithoutFlash";

  // Authored.
  std::vector<std::shared_ptr<hb::Sprite>> listSpritesOp3;  // 0-2 MID, 3-7 LEFT, 8-12 RIGHT
  std::vector<std::shared_ptr<hb::Texture2D>> listSpritesOp2;
  hb::Ref<hb::GameObject> ImageOp2;
  hb::Ref<hb::Image> ImageOp3;
  ColumnType type = ColumnType::MID;
  hb::Ref<hb::GameObject> OptionObj;
  hb::Template Effect;
  std::shared_ptr<hb::Material> matColumn;
  hb::Ref<hb::TextLabel> numberColumn;
  hb::Ref<hb::TextLabel> NumOut;

  GraphicMode GraphMode = GraphicMode::OPTION1;
  bool isTrigger = false;  // the shoes have landed here
  int index = 0;

  void SetNumOfColumn(int number);
  void SetTextDS(int number);
  void ShowEffect(hb::Collider& shoe);
  void EventTriggerShoeEnd();

  void Start() override;
  void OnTriggerEnter(hb::Collider& other) override;
  bool ReceiveMessage(const std::string& method, const std::string& argument) override;

  bool IsTriggerGround() const { return isTriggerGround; }
  hb::Color EffectColor() const { return color; }

 private:
  void EnableOption(GraphicMode mode);
  void EnableOptionObject(int option);
  void ShowOption3();
  hb::Gradient SetGradientColor(hb::Color c);
  void SpawnEffect(hb::GameObject& parent);

  bool isSingle = false;
  hb::Color color;
  hb::Ref<hb::Animator> ani;
  hb::Ref<ColumnControler> clomnControl;
  bool isTriggerGround = false;
};
