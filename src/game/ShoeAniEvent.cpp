/*
 * Carries the shoes from one column to the next. The game delivers its column list through an
 * event; GetNextColumnJump takes the column at indexColumn as the target, advances the index and
 * starts both jump clips, and Update then sets the clips' "speed" from how far that target has
 * travelled. Until the list arrives it is empty, and a take-off only resets the progress.
 */
#include "game/ShoeAniEvent.h"

#include "game/ColumnControler.h"
#include "game/ColumnEvent.h"
#include "game/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

namespace {
constexpr float kNuiLeaveSeconds = 0.8f;
const hb::Vec3 kContinuePosition{0, 10, 0};
}  // namespace

void ShoeAniEvent::Start() {
  if (shoe1) shoe1Parent = shoe1->Parent();
  if (shoe2) shoe2Parent = shoe2->Parent();
  if (GameManager* game = GameManager::Instance()) {
    ShowCountColumn = game->ShowCountColumn;
    startVarToken_ = game->OnGetStartVar.Subscribe(
        [this](const std::vector<hb::Ref<hb::GameObject>>& columns) { OnGetStartVarHandle(columns); });
  }
  if (shoe1) shoe1Ani = shoe1->GetComponent<hb::Animator>();
  if (shoe2) shoe2Ani = shoe2->GetComponent<hb::Animator>();
}

void ShoeAniEvent::OnGetStartVarHandle(const std::vector<hb::Ref<hb::GameObject>>& listColumn) {
  listcolums = listColumn;
}

void ShoeAniEvent::SetSpeed(float p) {
  if (shoe1Ani) shoe1Ani->SetFloat("speed", p);
  if (shoe2Ani) shoe2Ani->SetFloat("speed", p);
}

void ShoeAniEvent::GetNextColumnJump() {
  SetSpeed(0);
  const int count = static_cast<int>(listcolums.size());
  // Landing on the finish itself leaves no column to hop to.
  if (indexColumn >= count) return;
  if (hb::GameObject* target = listcolums[indexColumn].Get())
    if (hb::GameObject* landing = target->GetChild(0))
      if (auto* collider = landing->GetComponent<hb::BoxCollider>()) collider->SetEnabled(true);
  // True on the one take-off that reveals the last column: with 20 columns and a window of 5, at
  // indexColumn 14. The delayed destroy leaves Nui in the scene while its animation runs.
  if (indexColumn + ShowCountColumn == count - 1 && Nui) {
    if (auto* animator = Nui->GetComponent<hb::Animator>()) animator->Play("MoveMoutain");
    GetEngine().Destroy(*Nui, kNuiLeaveSeconds);
  }
  if (indexColumn + ShowCountColumn < count)
    if (hb::GameObject* revealed = listcolums[indexColumn + ShowCountColumn].Get())
      if (!revealed->ActiveSelf()) revealed->SetActive(true);
  nextColumTranform = listcolums[indexColumn];
  ++indexColumn;
  // The shoes stay at z = 0, so the target's z at take-off is the whole length of the hop, which
  // HopProgress divides by.
  distanceNextColumn = nextColumTranform ? nextColumTranform->GetTransform().Position().z : 0;
  distancediv2 = distanceNextColumn / 2;
  if (shoe1Ani) shoe1Ani->Play("ShoeJump");
  if (shoe2Ani) shoe2Ani->Play("ShoeJump");
}

float ShoeAniEvent::HopProgress() const {
  if (!nextColumTranform) return 0;
  if (distanceNextColumn <= 0) return 1;
  // A target that began at z = 8 and is now at z = 2 gives (8 - 2) / 8 = 0.75. The result is not
  // clamped: it passes 1 once the target is behind z = 0.
  return (distanceNextColumn - nextColumTranform->GetTransform().Position().z) / distanceNextColumn;
}

void ShoeAniEvent::Update() {
  GameManager* game = GameManager::Instance();
  // While the game is not started the progress is left as it was, so the hop holds its pose.
  if (!game || !game->isStart || !nextColumTranform) return;
  SetSpeed(HopProgress());
}

void ShoeAniEvent::OnTriggerEnter(hb::Collider& other) {
  if (!other.GetGameObject().CompareTag("End")) return;
  // Only a run under way wins: a long frame can carry the finish past the shoes after the miss
  // that ended the run.
  if (GameManager* game = GameManager::Instance(); game && game->isStart) {
    // Cleared before the panel is shown, so a further "End" contact cannot win the same run twice.
    game->isStart = false;
    game->ShowWinPanel();
  }
}

// Brings the target column and the shoes' rig to the same point, so the shoes stand over the
// column they were hopping to. Without a target or either shoe's parent nothing moves.
void ShoeAniEvent::SetContinuesShoePos() {
  hb::GameObject* target = nextColumTranform.Get();
  if (!target || !shoe1Parent || !shoe2Parent) return;
  target->GetTransform().SetPosition(kContinuePosition);
  hb::GameObject* landing = target->GetChild(0);
  // A landing part at local x = 2 gives o = 3, so the shoes stand at 3 and -3; on a single column
  // both go to the centre.
  const float o = (landing ? landing->GetTransform().LocalPosition().x : 0) + 1;
  if (hb::GameObject* rig = shoe1Parent->Parent()) rig->GetTransform().SetPosition(kContinuePosition);
  auto* column = target->GetComponent<ColumnControler>();
  if (column && column->single) {
    shoe1Parent->GetTransform().SetLocalPosition({0, 0, 0});
    shoe2Parent->GetTransform().SetLocalPosition({0, 0, 0});
  } else {
    shoe1Parent->GetTransform().SetLocalPosition({o, 0, 0});
    shoe2Parent->GetTransform().SetLocalPosition({-o, 0, 0});
  }
}

void ShoeAniEvent::ShowEffectNextColumn() {
  if (!nextColumTranform) return;
  hb::GameObject* landing = nextColumTranform->GetChild(0);
  auto* part = landing ? landing->GetComponent<ColumnEvent>() : nullptr;
  auto* own = GetComponent<hb::BoxCollider>();
  // The effect needs both the ColumnEvent on the target's first child and a box collider on this
  // object; lacking either, the call does nothing.
  if (part && own) part->ShowEffect(*own);
}
