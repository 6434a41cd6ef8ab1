// The legacy level controller: a simpler track built from a time list written into its scene
// ("t#t#...") with start, win and lose panels, the music at a fixed slowed-down speed, a score
// display and the way to the next scene. It reads no song content and no save record and does not
// drive the shoes; nothing else in the game calls it. Reached through Instance().
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Event.h"
#include "platform/scene/Material.h"
#include "platform/scene/Math.h"
#include "platform/scene/Object.h"
#include "utils/SceneInstance.h"

namespace hb {
class AudioMixer;
class AudioMixerGroup;
class AudioSource;
class GameObject;
class Transform;
}  // namespace hb

class GameManager1 : public hb::Component {
 public:
  using OnVariableChangeDelegate = std::function<void(float)>;

  static GameManager1* Instance() { return _instance.Get(); }

  // --- Set in the scene ---
  hb::Ref<hb::GameObject> mapObj;
  std::vector<hb::Template> ColPrefabObj;
  float SpeedGame = 1;
  hb::Ref<hb::GameObject> Shoe;
  hb::Template Finish;
  hb::Ref<hb::AudioSource> musicSource;
  hb::Ref<hb::GameObject> panStart, panWIN, panLose;
  hb::Ref<hb::GameObject> CountScoreObj;
  hb::Ref<hb::GameObject> ScoreObj;
  std::string dataStrNode;
  std::shared_ptr<hb::AudioMixer> pitchBendMixer;  // exposes "pitchBend" for pitchBendGroup
  std::shared_ptr<hb::AudioMixerGroup> pitchBendGroup;
  std::vector<hb::Color> listColor;
  std::shared_ptr<hb::Material> ColumnMat;

  // --- State ---
  bool isStart = false, isWin = false, isLose = false;
  int countCol = 15;
  float distanceCol = 4;
  std::vector<hb::Ref<hb::GameObject>> listCol;
  std::vector<float> timeNode;
  float minTime = 0;
  float sensitivity = 0.4f;
  int countScore = 1;
  int Score = 0;
  hb::Event<float> OnVariableChange;

  float MusicSpeed() const { return musicSpeed; }
  void MusicSpeed(float value);  // a different value is stored and raises OnVariableChange

  void ShowStartPanel();
  void ShowWinPanel();
  void ShowLosePanel();
  void StartPanelClick();
  void ShowCountScore(int count);
  void ShowScore();
  void LosePanelClick();
  void WinPanelClick();
  void NextLevel();
  void LoseGame();
  void SetDistanceShoe(float distance);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void setEnableListColumn();
  void generateMap(int count);
  void UpdateMusicSpeed(float speed);
  void VariableChangeHandler(float value) { UpdateMusicSpeed(value); }

  static inline Velvora::Utils::SceneInstance<GameManager1> _instance;

  float musicSpeed = 1;
  hb::Ref<hb::GameObject> Shoe1, Shoe2;  // children 0 and 1 of the rig
  float tmpDistance = 0;
  hb::EventToken speedSubscription_;
};
