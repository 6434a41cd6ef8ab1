/*
 * Runs one level scene built from a text list of note times. Awake claims the single instance,
 * which Start checks before it parses the times, lays columns and a finish along the map and shows
 * the start panel. The start tap then sets the started flag and the music going. The map layout
 * depends on the parsed times, the column spacing and the game speed as they stand when Start
 * runs. A win loads the next scene in build order, while a loss loads the same scene again.
 */
#include "game/GameManager1.h"

#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/io/Log.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/io/Text.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Random.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"
#include "platform/ui/TextLabel.h"

namespace {

// Furthest each shoe moves from the centre, so the pair is at most 12 apart.
constexpr float kHalfSpread = 6;

// Compares object identity, so the three callers can pass the same list. Unset panels are skipped;
// if the wanted panel itself is unset, the others are still hidden.
void ShowOnly(const hb::Ref<hb::GameObject>& shown, std::initializer_list<const hb::Ref<hb::GameObject>*> panels) {
  for (const hb::Ref<hb::GameObject>* panel : panels)
    if (*panel) (*panel)->SetActive(panel->Get() == shown.Get());
}

}  // namespace

void GameManager1::Awake() {
  if (!_instance.Claim(*this)) return;
  listCol.clear();
  if (ColumnMat && !listColor.empty())
    ColumnMat->SetColor(listColor[static_cast<std::size_t>(hb::Random::Range(0, static_cast<int>(listColor.size())))]);
}

void GameManager1::OnDestroy() { _instance.Release(*this); }

void GameManager1::Start() {
  if (!_instance.Is(*this)) return;  // a duplicate, going away at the end of this frame
  // Subscribed before the first MusicSpeed call, or the handler would miss the 0.85 set there.
  speedSubscription_ = OnVariableChange.Subscribe([this](float value) { VariableChangeHandler(value); });
  MusicSpeed(0.85f);

  // The same reading as the main controller's: pieces that are not numbers (the empty one after a
  // final "#", a typo) are skipped, and no 0.1-s thinning is applied.
  timeNode.clear();
  // For "1.5##2#" this stores 1.5, skips the empty piece between the two marks, stores 2 and stops
  // on the empty rest. Without a mark left, the whole tail is the last piece.
  std::string_view rest = dataStrNode;
  while (!rest.empty()) {
    const std::size_t hash = rest.find('#');
    if (auto time = hb::ParseFloat(rest.substr(0, hash))) timeNode.push_back(*time);
    rest = hash == std::string_view::npos ? std::string_view() : rest.substr(hash + 1);
  }
  minTime = 0;

  // Music waits for the start tap, which plays it only when it is not already playing.
  if (musicSource && musicSource->IsPlaying()) musicSource->Stop();
  countCol = static_cast<int>(timeNode.size());
  hb::PlayerPrefs::SetInt("LEVEL", hb::SceneManager::GetActiveScene().BuildIndex());
  isWin = isLose = false;
  if (Shoe && Shoe->ChildCount() >= 2) {
    Shoe1 = Shoe->GetChild(0);
    Shoe2 = Shoe->GetChild(1);
  }
  generateMap(countCol);
  if (mapObj && !mapObj->ActiveSelf()) mapObj->SetActive(true);
  ShowStartPanel();
}

// Notifies only on a real change. The field is stored first, so handlers that read it see the new
// value.
void GameManager1::MusicSpeed(float value) {
  if (value == musicSpeed) return;
  musicSpeed = value;
  OnVariableChange.Invoke(value);
}

// count must not exceed the number of parsed times, which are indexed directly. Columns join
// listCol in time order, so entry i belongs to time i; the finish is not added.
void GameManager1::generateMap(int count) {
  if (!mapObj || ColPrefabObj.empty()) return;
  const float y = mapObj->GetTransform().Position().y;
  for (int i = 0; i < count; ++i) {
    const hb::Template& pick =
        ColPrefabObj[static_cast<std::size_t>(hb::Random::Range(0, static_cast<int>(ColPrefabObj.size())))];
    const float z = timeNode[static_cast<std::size_t>(i)] * distanceCol * SpeedGame;
    listCol.emplace_back(&GetEngine().Instantiate(pick, mapObj.Get(), hb::Vec3{0, y, z}));
  }
  // An empty list has no last column to stand behind: no finish.
  if (count > 0 && Finish.build) {
    // The gap behind the last column is one distanceCol, not scaled by speed. With spacing 1,
    // speed 10 and a last time of 2, the column is at 20 and the finish at 21. The last entry is
    // used, not the largest, so times must ascend.
    const float z = distanceCol + timeNode[static_cast<std::size_t>(count - 1)] * distanceCol * SpeedGame;
    GetEngine().Instantiate(Finish, mapObj.Get(), hb::Vec3{0, y, z});
  }
}

void GameManager1::UpdateMusicSpeed(float speed) {
  if (!musicSource) return;
  musicSource->Pitch(speed);
  if (speed == 1) {
    musicSource->OutputAudioMixerGroup(nullptr);
  } else {
    musicSource->OutputAudioMixerGroup(pitchBendGroup);
    // The inverse factor offsets the pitch shift that comes with the playback speed: at 0.85 the
    // bend is about 1.18. At exactly 1 the mixer group is dropped instead. Speed must not be zero.
    if (pitchBendMixer) pitchBendMixer->SetFloat("pitchBend", 1 / speed);
  }
}

void GameManager1::ShowStartPanel() { ShowOnly(panStart, {&panStart, &panWIN, &panLose}); }
void GameManager1::ShowWinPanel() { ShowOnly(panWIN, {&panStart, &panWIN, &panLose}); }
void GameManager1::ShowLosePanel() { ShowOnly(panLose, {&panStart, &panWIN, &panLose}); }

void GameManager1::StartPanelClick() {
  // Walks from the map's second child down two levels of first children, and enables the collider
  // found there. A missing level ends the walk quietly and the run still starts.
  if (mapObj && mapObj->ChildCount() > 1) {
    hb::GameObject* a = mapObj->GetChild(1);
    hb::GameObject* b = a->ChildCount() > 0 ? a->GetChild(0) : nullptr;
    hb::GameObject* c = b && b->ChildCount() > 0 ? b->GetChild(0) : nullptr;
    if (auto* collider = c ? c->GetComponent<hb::BoxCollider>() : nullptr) collider->SetEnabled(true);
  }
  isStart = true;
  if (panStart) panStart->SetActive(false);
  if (musicSource && !musicSource->IsPlaying()) {
    musicSource->Play();
    hb::Log::Info("Play Music");
  }
}

void GameManager1::ShowCountScore(int count) {
  std::string text = "+";
  text += std::to_string(count);  // (GCC 12 misreports "+" + std::string as an overlapping copy)
  SetText(CountScoreObj, text);
  // The label's controller plays its "IsPlay" state when triggered.
  if (CountScoreObj)
    if (auto* animator = CountScoreObj->GetComponent<hb::Animator>()) animator->Play("IsPlay");
}

void GameManager1::ShowScore() { SetText(ScoreObj, std::to_string(Score)); }

void GameManager1::LosePanelClick() {
  const hb::Scene& scene = hb::SceneManager::GetActiveScene();
  // A scene outside the build order has no index to reload by: reload it by name.
  if (scene.BuildIndex() >= 0)
    hb::SceneManager::LoadScene(scene.BuildIndex());
  else
    hb::SceneManager::LoadScene(scene.Name());
}

void GameManager1::WinPanelClick() { NextLevel(); }

void GameManager1::NextLevel() {
  const hb::Scene& scene = hb::SceneManager::GetActiveScene();
  const int next = scene.BuildIndex() + 1;
  // The index test matters because -1 would give next = 0 and pass the count test. With 5 scenes,
  // index 4 gives 5 and falls to the reload.
  if (scene.BuildIndex() >= 0 && next < hb::SceneManager::SceneCountInBuildSettings())
    hb::SceneManager::LoadScene(next);
  else
    LosePanelClick();  // the last scene (or one outside the build order) plays again
}

// Only stops the music and drops the shoes; the lose panel needs its own call. Shoes that Start
// did not find are skipped.
void GameManager1::LoseGame() {
  if (musicSource) musicSource->Stop();
  // Each shoe's body (its child 0) falls.
  for (hb::GameObject* shoe : {Shoe1.Get(), Shoe2.Get()}) {
    hb::GameObject* body = shoe && shoe->ChildCount() > 0 ? shoe->GetChild(0) : nullptr;
    if (auto* rigidbody = body ? body->GetComponent<hb::Rigidbody>() : nullptr) rigidbody->SetUseGravity(true);
  }
}

void GameManager1::SetDistanceShoe(float d) {
  if (!Shoe1 || !Shoe2) return;
  float x = 0;
  // Up to sensitivity the spread grows in proportion: with sensitivity 200, d = 50 puts the shoes
  // at -1.5 and 1.5. The division is reached only when 0 < d <= sensitivity, so the divisor is
  // above zero. At zero or below the shoes meet and tmpDistance restarts.
  if (d > sensitivity)
    x = kHalfSpread;
  else if (d > 0)
    x = kHalfSpread * d / sensitivity;
  else
    tmpDistance = 0;
  hb::Transform& left = Shoe1->GetTransform();
  hb::Transform& right = Shoe2->GetTransform();
  left.SetLocalPosition({-x, left.LocalPosition().y, left.LocalPosition().z});
  right.SetLocalPosition({x, right.LocalPosition().y, right.LocalPosition().z});
}

void GameManager1::setEnableListColumn() {
  for (auto& column : listCol)
    if (column) column->SetActive(true);
}
