#include "game/MapScroll.h"

#include "game/GameManager.h"
#include "platform/GameObject.h"
#include "platform/Rigidbody.h"
#include "platform/Time.h"

void MapScroll::Start() { rb = GetComponent<hb::Rigidbody>(); }

void MapScroll::MoveMap(float speed) {
  GameManager* game = GameManager::Instance();
  if (!game || !game->isStart) {
    StopMoveMap();
    return;
  }
  if (!rb) rb = GetComponent<hb::Rigidbody>();  // a run may start before this component's Start
  if (rb) rb->SetVelocity({0, 0, -speed});
}

void MapScroll::StopMoveMap() {
  if (!rb) rb = GetComponent<hb::Rigidbody>();
  if (rb) rb->SetVelocity({0, 0, 0});
}

void MapScroll::Update() { GetTransform().Translate({0, verticalSpeed * hb::Time::DeltaTime(), 0}); }
