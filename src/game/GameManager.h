// The controller of the main-game scene (one per scene, reached through Instance()).
//
// Set-up: when created it reads the chosen song ("CurrentSongID"), draws the song offered next,
// reads the save text and requests the song's content file; when the bytes arrive it keeps the
// note times, draws the graphics option, lays out the columns and the finish along the map, hands
// the column list to the shoes (OnGetStartVar) and shows the start panel.
//
// Play: the start tap sets the map moving and the shoes hopping; columns report landings
// (UpdateCountScore, UpdateScore) and misses (ShowLosePanel, LoseGame); the shoes report the finish
// (ShowWinPanel). The first miss of a level offers a continue paid by a rewarded video; win and
// lose panels count towards the interstitial on every fifth finished game.
//
// Pause: losing the window's focus during a run (or PauseRun, for a pause key) holds the music,
// the map, the timed routines and the shoes' physics where they are and shows the pause panel;
// its resume button (ResumeRun) counts down 3, 2, 1, a second each, and the run goes on from
// exactly where it stopped. Focus coming back does not resume by itself. A game pad's Start
// pauses too, and presses the resume button when paused (during the countdown it pauses again).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/GraphicMode.h"
#include "menu/DataSong.h"
#include "menu/PersonalBest.h"
#include "menu/SaveData.h"
#include "platform/scene/Component.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Event.h"
#include "platform/scene/Material.h"
#include "platform/scene/Math.h"
#include "platform/scene/Object.h"
#include "platform/scene/Routine.h"
#include "utils/SceneInstance.h"

namespace hb {
class AudioClip;
class AudioMixer;
class AudioMixerGroup;
class AudioSource;
class GameObject;
class Sprite;
class TextLabel;
}  // namespace hb
class ScrollSnapRect;
class ShoeAniEvent;

class GameManager : public hb::Component {
 public:
  enum class Mode { NORMAL = 0, SPEED = 1 };
  using OnGetStartVarDelegate = std::function<void(const std::vector<hb::Ref<hb::GameObject>>&)>;

  static GameManager* Instance() { return _instance.Get(); }

  // What the loading overlay says when the level cannot be built; the log says why.
  static constexpr const char* kDamagedSongMessage = "This song's file is damaged and can't be played.";

  // --- Set in the scene ---
  DataSong dataSong;
  hb::Ref<hb::GameObject> loadGame;         // loading overlay
  hb::Ref<hb::TextLabel> loadErrorText;     // on the overlay: why the song cannot be played
  hb::Ref<hb::GameObject> loadErrorButton;  // on the overlay: back to "Menu"
  float distanceCol = 1;
  std::vector<hb::Template> ColPrefab;  // [0] filler column, [1] note column
  hb::Template FinishPreb;
  hb::Ref<hb::GameObject> mapObj;
  hb::Ref<hb::GameObject> Shoe;
  hb::Ref<hb::GameObject> panStart, panWIN, panLose;
  hb::Ref<hb::GameObject> ScoreText, CountScoreText;
  // The "+N" label's colour for a landing that extends the streak, and for one that resets it to
  // 1, so that a broken streak shows as such.
  hb::Color countScoreColor{1, 1, 1, 1};
  hb::Color countScoreResetColor{1, 0.4f, 0.35f, 1};
  Mode modeGame = Mode::NORMAL;
  std::vector<hb::Color> columnColors;  // [0] column colour, [1] for OPTION2
  std::shared_ptr<hb::Material> columnMat;
  int ShowCountColumn = 10;
  std::vector<hb::Ref<hb::GameObject>> listChageOPMode;
  hb::Ref<ScrollSnapRect> ScrollSelectShoe;
  hb::Ref<hb::GameObject> Shoe1Option, Shoe2Option;
  hb::Ref<hb::GameObject> SettingPanel;
  hb::Ref<hb::TextLabel> textWinName, textFailName, textWinScore, textFailScore, textWinNextSong, textFailNextSong;
  hb::Ref<hb::TextLabel> textWinBest;             // on the win panel: the song's best score after this run
  hb::Ref<hb::GameObject> newBestMark;            // on the win panel: "New best!", shown when the run is one
  std::vector<hb::Ref<hb::GameObject>> winStars;  // on the win panel: one per star, shown as this run earns them
  std::vector<hb::Ref<hb::GameObject>> buttonMode;
  hb::Ref<hb::GameObject> ContinuePanel;
  hb::Ref<hb::GameObject> PausePanel;                 // shown while a run is paused
  hb::Ref<hb::GameObject> ResumeButton;               // on the pause panel; hidden during the countdown
  hb::Ref<hb::TextLabel> ResumeCountText;             // on the pause panel: "3", "2", "1"
  std::vector<std::shared_ptr<hb::Sprite>> imageDVD;  // [0] preview idle, [1] preview playing
  hb::Ref<hb::AudioSource> musicSource;               // the song
  hb::Ref<hb::AudioSource> musicNext;                 // the next song's preview
  std::shared_ptr<hb::AudioMixer> pitchBendMixer;     // exposes "pitchBend" for pitchBendGroup
  std::shared_ptr<hb::AudioMixerGroup> pitchBendGroup;
  SaveData saveData;  // the default save
  std::string DataNode;

  // --- State ---
  GraphicMode graphMode = GraphicMode::OPTION1;
  bool isStart = false;
  float SpeedGame = 0;
  float MusicSpeed = 1;
  int Score = 0;
  int CountScore = 1;
  std::vector<float> listTime;
  float minTime = 0;
  std::vector<hb::Ref<hb::GameObject>> listColumns;
  float timeScale = 0.5f;
  hb::Event<const std::vector<hb::Ref<hb::GameObject>>&> OnGetStartVar;
  // What a run's feedback (its sounds) follows: each landing, with the points it adds (above 1
  // when it extends the streak), and each miss.
  hb::Event<int> OnLanding;
  hb::Event<> OnMiss;
  hb::Ref<ShoeAniEvent> shoe1Event;
  int songId = 0;
  int nextSongID = 0;
  int gameState = 0;
  float startTime = 0;
  int countShow = 0;
  hb::Ref<hb::GameObject> temp;
  bool isPlayed = false;
  bool isContinuesCheck = false;

  // --- Level set-up ---
  void Load(const std::string& name);
  hb::Routine LoadFileForAndroid(std::string url, std::function<void(std::vector<std::uint8_t>)> callback);
  void LoadContent(const std::vector<std::uint8_t>& data);
  void SettingGame();
  void InitGame();
  void generateMap();
  void generateMap2();
  void EnableGraphicModeForList();
  void UpdateMusicSpeed(float speed);
  std::string GenerateBit(int id);
  static std::vector<std::uint8_t> LoadFile(const std::string& filePath);

  // --- Play ---
  void ShowStartPanel();
  void StartPanelClick();
  void UpdateScore();
  void UpdateCountScore();
  void ShowWinPanel();
  void ShowLosePanel();
  void LoseGame();
  void ShowRewardToContinues();
  void ShowFail();
  void ShoeChangeObj(int index);
  void UpdateSpeedGame(float timetmp) { SpeedGame = 1 / timetmp; }
  void SetActiveNextColumn(int index);

  // --- Buttons ---
  void LosePanelClick(hb::GameObject& obj);
  void WinPanelClick(hb::GameObject& obj);
  void HomeClick(hb::GameObject& obj);
  void RewardClick(hb::GameObject& obj);
  void NextSongClick(hb::GameObject& obj);
  void PlaySongClick(hb::GameObject& obj);
  void SettingButtonClick(hb::GameObject& obj);
  void SelectShoeChange();

  // --- Ad handlers (nothing to do on these outcomes) ---
  void OnCompleteIntertitialAds() {}
  void OnCompleteFail() {}
  void OnCompleteBannerAds() {}
  void OnBannerFail() {}
  void onCompleteFailedOpen() {}

  // --- Pause ---
  static constexpr const char* kPauseButton = "start";  // a game pad's pause button
  // Pauses a run under way (nothing otherwise): music, map, routines and physics stop, the pause
  // panel shows its resume button. During a resume countdown it stops the countdown instead.
  void PauseRun();
  // The resume button: the countdown, then the run goes on. Nothing unless paused and waiting.
  void ResumeRun();
  bool IsRunPaused() const { return runPaused_; }
  bool IsResumeCountingDown() const { return static_cast<bool>(resumeCountdown_); }

  // Landings reported in this scene (each calls UpdateScore once); for drivers and reports.
  int Landings() const { return landings_; }
  // The level's columns, the finish not counted.
  int Columns() const { return listColumns.empty() ? 0 : static_cast<int>(listColumns.size()) - 1; }
  // The song's personal best: as stored when the level loaded, and after a run once it ended.
  const PersonalBest& Record() const { return record_; }
  bool IsNewBest() const { return newBest_; }
  bool LoadFailed() const { return loadFailed_; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnApplicationFocus(bool focused) override;
  void OnApplicationPause(bool paused) override;

 private:
  hb::Routine UpdateCountScoreIE(float delay);
  hb::Routine ShowWinPanelIE();
  hb::Routine ShowLosePanelIE();
  void OnCompleteVideoAds();
  void onCompleteFailed();
  void ContinuesGame();
  void ShowRewardToOpen();
  void OnCompleteVideoAdsOpen();
  void NextLevel();
  void CountFinishedGame();
  void ShowLoadError(const std::string& message);
  // Adds the run's played time since the last hand-over to the lifetime "play_time".
  void AddPlayedTime();
  // The run has ended (a win, or a loss with no continue left): the personal best takes it in.
  void RecordRun(bool won);
  hb::Routine ResumeCountdownIE();
  void ContinueRun();
  void ChooseGraphicOption();
  hb::GameObject& CreateColumn(const hb::Template& from, float z);
  // The saved record of a song id; the record of song 0 (or an empty one) when the list lacks it.
  const SongItem& SavedSong(int id) const;
  // The music of catalogue song `id` (loaded once per scene); null when it has none or it cannot
  // be loaded (`error` then says why).
  std::shared_ptr<hb::AudioClip> SongClip(int id, std::string* error = nullptr);
  // Why the current song's music cannot be played; empty when it can or the song has none.
  std::string MusicProblem();

  static inline Velvora::Utils::SceneInstance<GameManager> _instance;
  int landings_ = 0;
  PersonalBest record_;
  bool newBest_ = false;
  bool runRecorded_ = false;
  bool loadFailed_ = false;
  bool runPaused_ = false;
  bool musicWasPlaying_ = false;  // when the run paused
  float pausedTimeScale_ = 1;
  hb::RoutineHandle resumeCountdown_;
  // A continue video was asked for and neither of its answers has come. The ad coordinator can
  // answer twice (a failure, then a late fallback interstitial that counts as watched); only the
  // first answer counts, so a run that was lost stays lost.
  bool continueAnswerPending_ = false;
  // Seconds the map moved in the current stretch of a run (from a start tap to a miss, the finish
  // or leaving), not yet handed to the lifetime play time.
  bool runMoving_ = false;
  float playedTime_ = 0;
  std::vector<std::shared_ptr<hb::AudioClip>> clips_;
};
