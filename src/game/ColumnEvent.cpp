/*
 * Dresses one part of a column for the chosen graphics mode, then turns its trigger contacts into
 * points or a lost run. Start settles the colour, the single or double kind and the visuals. A
 * shoe contact sets GameManager's CountScore first and then adds it to the score. The
 * EventTriggerShoeEnd message hands the part to physics and removes the column. A ground contact
 * ends the run unless the shoe has already landed.
 */
#include "game/ColumnEvent.h"

#include <string>

#include "game/ColumnControler.h"
#include "game/GameManager.h"
#include "game/ShoeAniEvent.h"
#include "platform/anim/Animator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/ParticleSystem.h"
#include "platform/scene/QualitySettings.h"
#include "platform/scene/Random.h"
#include "platform/scene/SpriteRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"

namespace {

// Seconds an effect copy lives, and how long a falling column stays before it is removed.
constexpr float kEffectSeconds = 1.2f;
constexpr float kFallSeconds = 1.0f;

// The authored lists are never empty; a list that is gives no entry to draw.
template <typename List>
typename List::value_type Draw(const List& list, int from, int to) {
  int i = hb::Random::Range(from, to);
  // The bound check covers a list shorter than the asked range: with shared pointers the caller
  // then gets a null entry.
  return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(i)] : typename List::value_type{};
}

// Starts a landed part's hit animation, without its flash when the player asked for that.
void StartHit(hb::Animator& animator) {
  animator.SetEnabled(true);
  if (hb::QualitySettings::Active().ReduceFlashing() && animator.HasState(ColumnEvent::kHitWithoutFlash))
    animator.Play(ColumnEvent::kHitWithoutFlash);
}

}  // namespace

void ColumnEvent::Start() {
  hb::GameObject* root = GetGameObject().Parent();
  clomnControl = root ? root->GetComponent<ColumnControler>() : nullptr;
  ani = GetComponent<hb::Animator>();
  if (ani) ani->SetEnabled(false);  // the hit animation waits for a landing
  isSingle = clomnControl && clomnControl->single;
  // Read before EnableOption, because options 2 and 3 replace it with the column's drawn colour.
  if (matColumn) color = matColumn->GetColor();
  GameManager* game = GameManager::Instance();
  GraphMode = game ? game->graphMode : GraphicMode::OPTION1;
  EnableOption(GraphMode);
}

void ColumnEvent::EnableOption(GraphicMode mode) {
  switch (mode) {
    case GraphicMode::OPTION2:
      EnableOptionObject(1);
      if (ImageOp2)
        if (auto* renderer = ImageOp2->GetComponent<hb::MeshRenderer>())
          renderer->GetMaterial().SetMainTexture(Draw(listSpritesOp2, 0, static_cast<int>(listSpritesOp2.size())));
      ShowOption3();
      break;
    case GraphicMode::OPTION3:
      EnableOptionObject(2);
      ShowOption3();
      break;
    default:
      EnableOptionObject(0);
      break;
  }
}

void ColumnEvent::EnableOptionObject(int option) {
  if (!OptionObj) return;
  // The value 1, passed for OPTION2, turns on every child; 0 and 2 leave only the child of that
  // index on.
  for (int k = 0; k < OptionObj->ChildCount(); ++k) OptionObj->GetChild(k)->SetActive(option == 1 || k == option);
}

void ColumnEvent::ShowOption3() {
  if (!clomnControl) return;
  color = clomnControl->Columncolor;
  int from = 0, to = 1;  // any other type gives sprite 0
  switch (type) {
    case ColumnType::LEFT:
      from = 3, to = 8;
      break;
    case ColumnType::MID:
      from = 0, to = 3;
      break;
    case ColumnType::RIGHT:
      from = 8, to = 13;
      break;
  }
  if (ImageOp3) {
    // Range leaves out its upper bound, so LEFT with 3 and 8 draws one of sprites 3 to 7.
    ImageOp3->SetSprite(Draw(listSpritesOp3, from, to));
    ImageOp3->SetColor(clomnControl->Columncolor);
  }
}

void ColumnEvent::SetNumOfColumn(int number) {
  index = number;
  SetTextDS(number);
}

void ColumnEvent::SetTextDS(int number) {
  if (numberColumn) numberColumn->SetText(std::to_string(number));
  if (NumOut) NumOut->SetText(std::to_string(number));
}

void ColumnEvent::OnTriggerEnter(hb::Collider& other) {
  GameManager* game = GameManager::Instance();
  hb::GameObject& entering = other.GetGameObject();
  if (entering.CompareTag("Shoe")) {
    if (auto* shoe = entering.GetComponent<ShoeAniEvent>()) shoe->GetNextColumnJump();
    if (auto* own = GetComponent<hb::BoxCollider>()) own->SetEnabled(false);
    // Lets the part meet the ground later, when it drops, without counting as a miss.
    isTrigger = true;
    // Must come before UpdateScore, which adds the CountScore set here: from a count of 3, an
    // accurate landing scores 4 and any other scores 1.
    ShowEffect(other);
    if (game) {
      game->UpdateCountScore();
      game->UpdateScore();
    }
  } else if (entering.CompareTag("Ground") && !isTrigger) {
    isTriggerGround = true;
    if (auto* own = GetComponent<hb::BoxCollider>()) own->SetEnabled(false);
    if (game) {
      // With isStart off, PauseRun starts no pause for the ended run.
      game->isStart = false;
      game->ShowLosePanel();
      game->LoseGame();
    }
  }
}

void ColumnEvent::ShowEffect(hb::Collider& shoe) {
  if (ani) StartHit(*ani);
  GameManager* game = GameManager::Instance();
  hb::GameObject* shoeParent = shoe.GetGameObject().Parent();
  const float shoeX = shoeParent ? shoeParent->GetTransform().Position().x : shoe.GetTransform().Position().x;
  bool accurate;
  if (isSingle) {
    accurate = shoeX >= -0.2f;
  } else {
    // The shoe must be level with the part or up to 1 unit to its right: part at -1.9 and shoe at
    // -1.5 give d = -0.4, accurate; shoe at -2.1 gives 0.2, which resets the streak.
    const float d = GetTransform().Position().x - shoeX;
    accurate = d >= -1.0f && d <= 0.0f;
  }
  if (game) game->CountScore = accurate ? game->CountScore + 1 : 1;

  SpawnEffect(GetGameObject());
  if (!isSingle) {
    if (hb::GameObject* root = GetGameObject().Parent())
      if (hb::GameObject* second = root->GetChild(1)) {
        // The second half is animated from here, not through its own ColumnEvent, so this adds no
        // second score.
        if (auto* secondAni = second->GetComponent<hb::Animator>()) StartHit(*secondAni);
        SpawnEffect(*second);
      }
  }
}

void ColumnEvent::SpawnEffect(hb::GameObject& parent) {
  // The effect is a ring and a burst of sparks that light up at once: a flash, which a player who
  // asked for reduced flashing does not get (the part's dip still shows the landing).
  if (!Effect.build || hb::QualitySettings::Active().ReduceFlashing()) return;
  hb::GameObject& copy = GetEngine().Instantiate(Effect, &parent);
  if (auto* sprite = copy.GetComponent<hb::SpriteRenderer>()) sprite->SetColor({color.r, color.g, color.b, 0.7f});
  if (hb::GameObject* particles = copy.GetChild(0))
    if (auto* system = particles->GetComponent<hb::ParticleSystem>())
      system->SetColorOverLifetime(SetGradientColor(color));
  GetEngine().Destroy(copy, kEffectSeconds);
}

hb::Gradient ColumnEvent::SetGradientColor(hb::Color c) {
  hb::Gradient gradient;
  // Equal values in both keys hold the colour and full alpha steady between them.
  gradient.SetKeys({{c, 0.0f}, {c, 0.4f}}, {{1.0f, 0.0f}, {1.0f, 0.1f}});
  return gradient;
}

// The animator goes off so that it no longer moves the part, and the body stops being kinematic
// because a kinematic one ignores gravity.
void ColumnEvent::EventTriggerShoeEnd() {
  if (ani) ani->SetEnabled(false);
  if (auto* body = GetComponent<hb::Rigidbody>()) {
    body->SetUseGravity(true);
    body->SetIsKinematic(false);
  }
  // Destroying the root removes both halves of a double column together.
  if (hb::GameObject* root = GetGameObject().Parent()) GetEngine().Destroy(*root, kFallSeconds);
}

bool ColumnEvent::ReceiveMessage(const std::string& method, const std::string& /*argument*/) {
  if (method != "EventTriggerShoeEnd") return false;
  EventTriggerShoeEnd();
  return true;
}
