#include "game/GameManager.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <iterator>
#include <optional>
#include <utility>

#include "ads/AdHelper.h"
#include "content/NoteGeneration.h"
#include "content/NoteTable.h"
#include "content/PlayableChart.h"
#include "game/AutoRound.h"
#include "game/ColumnControler.h"
#include "game/ColumnEvent.h"
#include "game/LevelMap.h"
#include "game/MapScroll.h"
#include "game/ShoeAniEvent.h"
#include "menu/ABConfig.h"
#include "menu/ScrollSnapRect.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/io/LocalFile.h"
#include "platform/io/Log.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/io/Text.h"
#include "platform/io/WebRequest.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Application.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Random.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "services/ANALYTIC_MODULE.h"
#include "services/AnalyticService.h"
#include "services/GameEvent.h"
#include "services/UserPropertiesTracker.h"
#include "utils/Development.h"
#include "utils/PressPulse.h"

using Velvora::Utils::AdHelper;
using Velvora::Utils::Development;

namespace {

constexpr float kPanelDelaySeconds = 1.5f;
constexpr float kCountScoreDelaySeconds = 0.05f;
constexpr int kGamesPerInterstitial = 4;  // an interstitial once the count passes this
constexpr int kResumeCountdownSeconds = 3;

hb::GameObject* Child(hb::GameObject* object, int index) { return object ? object->GetChild(index) : nullptr; }

}  // namespace

// ---------------------------------------------------------------- level set-up

void GameManager::Awake() {
  if (!_instance.Claim(*this)) return;

  songId = hb::PlayerPrefs::GetInt("CurrentSongID", 0);
  const int songCount = static_cast<int>(dataSong.listSong.size());
  if (songId < 0 || songId >= songCount) {
    // A stored id from another catalogue: play the first song rather than nothing.
    hb::Log::Error("Song ID " + std::to_string(songId) + " is not in the catalogue; playing song 0");
    songId = 0;
  }
  nextSongID = hb::Random::Range(0, songCount);
  GenerateBit(songId);

  const std::string text = hb::PlayerPrefs::GetString(SaveData::kKey, saveData.ToJson());
  hb::Log::Info("Json pass:" + text);
  SaveData::ParseOrRecover(text, dataSong, saveData);
  if (!saveData.Find(songId))
    hb::Log::Error("Song ID " + std::to_string(songId) + " is not in the save; its panels show song 0");
  const SongItem* saved = saveData.Find(songId);
  record_ = PersonalBest::Load(dataSong.listSong[static_cast<std::size_t>(songId)].name, saved ? saved->Star : 0);

  GetEngine().Input().SetMultiTouchEnabled(false);
}

void GameManager::OnDestroy() {
  _instance.Release(*this);
  AddPlayedTime();  // a run left (or quit) while under way was played too
  // Leaving the level while paused must not leave the next scene frozen.
  if (runPaused_) hb::Time::SetTimeScale(pausedTimeScale_);
}

void GameManager::Start() {
  hb::Application::SetTargetFrameRate(60);
  if (hb::GameObject* body = Child(Child(Shoe.Get(), 0), 0)) shoe1Event = body->GetComponent<ShoeAniEvent>();
  Score = 0;
  CountScore = 1;
  MusicSpeed = 1;
  UpdateMusicSpeed(1);
  countShow = hb::PlayerPrefs::GetInt("CounterFull", ShowCountColumn);
}

std::string GameManager::GenerateBit(int id) {
  hb::Log::Info("Song ID:" + std::to_string(id));
  if (id >= 0 && id < static_cast<int>(dataSong.listSong.size()))
    Load(dataSong.listSong[static_cast<std::size_t>(id)].name);
  return "No Text";
}

void GameManager::Load(const std::string& name) {
  const std::string path = hb::Application::StreamingAssetsPath() + "/" + name + ".bin";
  Development::Log("Load Content In:" + path, hb::LogType::Log);
  // The load's report goes to the log at information level, so a player's terminal (which shows
  // warnings and errors) stays quiet on every song.
  StartCoroutine(LoadFileForAndroid(path, [this](const std::vector<std::uint8_t>& bytes) {
    hb::Log::Info("Size Of File:" + std::to_string(bytes.size()));
    LoadContent(bytes);
  }));
}

hb::Routine GameManager::LoadFileForAndroid(std::string url, std::function<void(std::vector<std::uint8_t>)> callback) {
  auto request = hb::WebRequest::Get(url);
  // A song file is small: anything larger (or anything but a regular file) is refused unread.
  request->MaxBytes(Velvora::Data::PlayableChart::kMaxFileBytes);
  co_await request->SendWebRequest();
  // A failed read passes no bytes on; deciphering them fails and says so on the loading overlay.
  if (!request->Error().empty()) hb::Log::Error("Load Content Failed:" + request->Error());
  callback(request->Data());
}

std::vector<std::uint8_t> GameManager::LoadFile(const std::string& filePath) {
  if (filePath.empty()) return {};
  return hb::LocalFile::Read(filePath, Velvora::Data::PlayableChart::kMaxFileBytes).bytes;
}

// Every way the level can fail to be built ends on the loading overlay, with the reason in the
// log: content that cannot be read, a chart with nothing playable, music that cannot be played,
// and any error raised while the track is laid out (running out of memory among them).
void GameManager::LoadContent(const std::vector<std::uint8_t>& data) {
  using Velvora::Data::Difficulty;
  using Velvora::Data::PlayableChart;
  try {
    std::string contentBit;
    std::optional<std::vector<Velvora::Data::NoteData>> chart;
    std::string emptyContent;
    Velvora::Data::NoteGeneration::LoadFileContent(
        data, Velvora::Data::Difficulty::Easy,
        [&contentBit, &chart](std::vector<Velvora::Data::NoteData> notes) {
          hb::Log::Info("Here is the result of Content Tool");
          hb::Log::Info(
              "Each Note of content 2 important key are: <timeAppear>: Time It Appeare and  <stingIndex>: line index "
              "(max=5 line)");
          for (const auto& note : notes) {
            contentBit += hb::ToText(note.timeAppear);
            contentBit += '#';
          }
          // One line instead of the whole table, which would add a line per note to the log on
          // every load; the packer prints the table on demand.
          hb::Log::Info(Velvora::Data::NoteTable::Summary(notes));
          chart = std::move(notes);
        },
        // ShowLoadError writes the "Error:" line.
        [&emptyContent](const std::string& message) { emptyContent = message; });
    // Content without a playable chart would set up a track with no column: a run won at once.
    if (!chart) return ShowLoadError(emptyContent);
    if (std::string problem = PlayableChart::Problem(*chart, Difficulty::Easy); !problem.empty())
      return ShowLoadError(problem);
    // The music is loaded now rather than on the start tap, so a song whose music cannot be played
    // says so before the run can start.
    if (std::string problem = MusicProblem(); !problem.empty()) return ShowLoadError(problem);
    DataNode = contentBit;
    SettingGame();
  } catch (const std::exception& error) {
    ShowLoadError(hb::DescribeError(error));
  }
}

std::string GameManager::MusicProblem() {
  if (songId < 0 || songId >= static_cast<int>(dataSong.listSong.size())) return {};
  const std::string& file = dataSong.listSong[static_cast<std::size_t>(songId)].clip;
  if (file.empty()) return {};  // a song without music plays silent by design
  std::string why;
  if (SongClip(songId, &why)) return {};
  return "the music " + file + " cannot be played: " + why;
}

void GameManager::ShowLoadError(const std::string& message) {
  loadFailed_ = true;
  hb::Log::Error("Error:" + message);
  // The set-up may have gone part of the way: the overlay covers whatever it built, and no run
  // can start from it.
  gameState = 0;
  SetActive(panStart, false);
  SetActive(loadGame, true);
  if (hb::GameObject* status = loadGame ? loadGame->FindChild("Status") : nullptr) status->SetActive(false);
  SetText(loadErrorText, kDamagedSongMessage);
  SetActive(loadErrorButton, true);
}

void GameManager::SettingGame() {
  SetActive(loadGame, false);
  ShoeChangeObj(hb::PlayerPrefs::GetInt("SHOE_VALUE", 0));
  hb::PlayerPrefs::SetInt("SLIDER_VALUE", 2);
  ChooseGraphicOption();
  InitGame();
  SpeedGame = 2.5f;
  timeScale = 0.4f;
  if (modeGame == Mode::NORMAL)
    generateMap();
  else
    generateMap2();
  if (columnMat && columnColors.size() >= 2)
    columnMat->SetColor(graphMode == GraphicMode::OPTION2 ? columnColors[1] : columnColors[0]);
  OnGetStartVar.Invoke(listColumns);
  ShowStartPanel();

  auto nameText = [this](int id) {
    return id >= 0 && id < static_cast<int>(dataSong.listSong.size())
               ? dataSong.listSong[static_cast<std::size_t>(id)].nameText
               : std::string();
  };
  SetText(textWinName, nameText(songId));
  SetText(textFailName, nameText(songId));
  SetText(textWinNextSong, nameText(nextSongID));
  SetText(textFailNextSong, nameText(nextSongID));

  const SongItem::Mode nextMode = SavedSong(nextSongID).ModeSong;
  for (int i = 0; i < 2 && i < static_cast<int>(buttonMode.size()); ++i) {
    hb::GameObject* mark = Child(buttonMode[static_cast<std::size_t>(i)].Get(), 1);
    if (!mark) continue;
    if (nextMode == SongItem::Mode::Video) mark->SetActive(true);
    if (nextMode == SongItem::Mode::Rate) mark->SetActive(false);
  }
  if (AdHelper* ads = AdHelper::Instance())
    ads->ShowBannerAds(Velvora::Utils::RewardType::Ruby, hb::sdk::IronSourceBannerPosition::BOTTOM,
                       hb::BindWeak(*this, &GameManager::OnCompleteBannerAds),
                       hb::BindWeak(*this, &GameManager::OnBannerFail));
}

void GameManager::ChooseGraphicOption() {
  GameEvent* events = GameEvent::Instance();
  const std::string text = events ? events->ConfigABTest() : std::string();
  ABConfig config = hb::JsonMapper::FromJson<ABConfig>(text).value_or(ABConfig{});
  // An absent focus (or a text that is no configuration at all) is not the same as an empty one.
  const bool hasFocus = ABConfig::HasFocus(text);
  auto name = [&config](std::size_t i) { return i < config.options.size() ? config.options[i].name : std::string(); };

  int v = 1;
  std::string optionName;
  if (hasFocus && config.focus == "1") {
    v = 0, optionName = name(0);
  } else if (hasFocus && config.focus == "2") {
    v = 1, optionName = name(1);
  } else if (hasFocus && config.focus == "3") {
    v = 2, optionName = name(2);
  } else if (hasFocus && config.focus.empty()) {
    v = config.DrawOption(hb::Random::Range(0, 101));
    optionName = name(static_cast<std::size_t>(v));
  }
  if (!hb::PlayerPrefs::HasKey("OPTION_VALUE")) {
    AnalyticService::Instance()->LogEvent("videoads_show", hb::ValueMap{{"ab_test", optionName}},
                                          ANALYTIC_MODULE::ALL_EXCLUDE_APPSFLYER);
    if (UserPropertiesTracker* tracker = UserPropertiesTracker::Instance()) tracker->SetABTestting(optionName);
  }
  hb::PlayerPrefs::SetInt("OPTION_VALUE", v);
  const int stored = hb::PlayerPrefs::GetInt("OPTION_VALUE", v);
  if (stored >= 0 && stored <= 2) graphMode = static_cast<GraphicMode>(stored);
}

void GameManager::InitGame() {
  LevelMap::Times kept = LevelMap::KeepTimes(DataNode);
  minTime = kept.minTime;
  listTime.insert(listTime.end(), kept.listTime.begin(), kept.listTime.end());
  SpeedGame = 2;
}

hb::GameObject& GameManager::CreateColumn(const hb::Template& from, float z) {
  const hb::Vec3 base = mapObj->GetTransform().Position();
  hb::GameObject& column = GetEngine().Instantiate(from, mapObj.Get(), hb::Vec3{base.x, base.y, z});
  column.SetName(std::to_string(listColumns.size()));
  listColumns.emplace_back(&column);
  return column;
}

void GameManager::generateMap() {
  if (!mapObj || ColPrefab.size() < 2) return;
  for (const LevelMap::Entry& entry : LevelMap::Normal(listTime, timeScale, distanceCol, SpeedGame, ShowCountColumn)) {
    if (entry.kind == LevelMap::Kind::Finish) {
      hb::GameObject& finish = CreateColumn(FinishPreb, entry.z);
      if (!entry.active) finish.SetActive(false);
      if (hb::GameObject* options = Child(Child(&finish, 0), 0)) listChageOPMode.emplace_back(options);
      continue;
    }
    const bool note = entry.kind == LevelMap::Kind::Note;
    hb::GameObject& column = CreateColumn(ColPrefab[note ? 1 : 0], entry.z);
    if (auto* controller = column.GetComponent<ColumnControler>()) controller->timePos = entry.timePos;
    for (int part = 0; part < (note ? 2 : 1); ++part)
      if (hb::GameObject* child = column.GetChild(part))
        if (auto* event = child->GetComponent<ColumnEvent>()) event->SetNumOfColumn(entry.number);
    if (!entry.active) column.SetActive(false);
  }
  EnableGraphicModeForList();
}

void GameManager::generateMap2() {
  if (!mapObj || ColPrefab.size() < 2) return;
  for (const LevelMap::Entry& entry : LevelMap::Speed(listTime, minTime, timeScale, distanceCol, ShowCountColumn)) {
    const hb::Template& from = entry.kind == LevelMap::Kind::Finish ? FinishPreb
                               : entry.kind == LevelMap::Kind::Note ? ColPrefab[1]
                                                                    : ColPrefab[0];
    hb::GameObject& column = CreateColumn(from, entry.z);
    if (!entry.active) column.SetActive(false);
  }
}

void GameManager::EnableGraphicModeForList() {
  const int k = graphMode == GraphicMode::OPTION2 ? 1 : graphMode == GraphicMode::OPTION3 ? 2 : 0;
  for (const auto& holder : listChageOPMode)
    for (int i = 0; i < 3; ++i)
      if (hb::GameObject* child = Child(holder.Get(), i)) child->SetActive(i == k);
}

void GameManager::UpdateMusicSpeed(float speed) {
  if (!musicSource) return;
  musicSource->Pitch(speed);
  if (speed == 1) {
    musicSource->OutputAudioMixerGroup(nullptr);
  } else {
    musicSource->OutputAudioMixerGroup(pitchBendGroup);
    if (pitchBendMixer) pitchBendMixer->SetFloat("pitchBend", 1 / speed);
  }
}

std::shared_ptr<hb::AudioClip> GameManager::SongClip(int id, std::string* error) {
  if (id < 0 || id >= static_cast<int>(dataSong.listSong.size())) return nullptr;
  clips_.resize(dataSong.listSong.size());
  auto& clip = clips_[static_cast<std::size_t>(id)];
  const std::string& file = dataSong.listSong[static_cast<std::size_t>(id)].clip;
  if (!clip && !file.empty())
    clip = GetEngine().Audio().LoadMidiClipFile(std::filesystem::path(hb::Application::StreamingAssetsPath()) / file,
                                                error);
  return clip;
}

// ---------------------------------------------------------------- play

const SongItem& GameManager::SavedSong(int id) const {
  static const SongItem kNone{};
  if (const SongItem* item = saveData.Find(id)) return *item;
  if (const SongItem* first = saveData.Find(0)) return *first;
  return kNone;
}

void GameManager::ShowStartPanel() {
  SetActive(panStart, true);
  SetActive(panWIN, false);
  SetActive(panLose, false);
  SetActive(ScoreText, false);
  if (hb::GameObject* label = Child(Child(panStart.Get(), 2), 0))
    if (auto* text = label->GetComponent<hb::TextLabel>()) text->SetText(SavedSong(songId).NameText);
  gameState = 1;
}

void GameManager::StartPanelClick() {
  if (isContinuesCheck && shoe1Event) shoe1Event->ShowEffectNextColumn();
  SetActive(ScoreText, true);
  isStart = true;
  SetActive(panStart, false);
  // After a continue the source is paused with the same clip, so it resumes where it stopped and
  // the notes stay in time with the columns.
  if (musicSource && !musicSource->IsPlaying()) {
    if (auto clip = SongClip(songId); clip && musicSource->Clip() != clip) musicSource->Clip(clip);
    musicSource->Play();
    hb::Log::Info("Play Music");
  }
  hb::Log::Info("Play Music");
  if (shoe1Event) shoe1Event->GetNextColumnJump();
  if (mapObj)
    if (auto* map = mapObj->GetComponent<MapScroll>()) map->MoveMap((SpeedGame * MusicSpeed) * distanceCol);
  runMoving_ = true;
  const SongItem& song = SavedSong(songId);
  if (GameEvent* events = GameEvent::Instance())
    events->SongStart(song.Name, std::to_string(song.IdSong), SongItem::ModeName(song.ModeSong));
}

void GameManager::UpdateScore() {
  ++landings_;
  Score += CountScore;
  SetText(ScoreText, std::to_string(Score));
  OnLanding.Invoke(CountScore);
}

void GameManager::UpdateCountScore() { StartCoroutine(UpdateCountScoreIE(kCountScoreDelaySeconds)); }

hb::Routine GameManager::UpdateCountScoreIE(float delay) {
  co_await hb::WaitForSeconds{delay};
  if (!CountScoreText) co_return;
  if (auto* label = CountScoreText->GetComponent<hb::TextLabel>()) {
    std::string text = "+";
    text += std::to_string(CountScore);  // (not "+" + ...: GCC 12 misreads that as an overlapping copy)
    label->SetText(std::move(text));
    label->SetColor(CountScore > 1 ? countScoreColor : countScoreResetColor);
  }
  if (auto* animator = CountScoreText->GetComponent<hb::Animator>()) animator->Play("Score");
}

void GameManager::ShowWinPanel() {
  const SongItem& song = SavedSong(songId);
  // The song's end adds the play time handed over here.
  runMoving_ = false;
  if (playedTime_ > 0 && UserPropertiesTracker::IsInstanceValid())
    UserPropertiesTracker::Instance()->AddPlayTimePass(std::exchange(playedTime_, 0.0f));
  if (GameEvent* events = GameEvent::Instance())
    events->SongEnd(song.Name, std::to_string(song.IdSong), SongItem::ModeName(song.ModeSong));
  SetText(textWinScore, std::to_string(Score));
  RecordRun(true);
  const int stars = PersonalBest::StarsFor({.won = true, .score = Score, .landings = landings_, .columns = Columns()});
  for (std::size_t i = 0; i < winStars.size(); ++i) SetActive(winStars[i], static_cast<int>(i) < stars);
  SetText(textWinBest, "Best: " + std::to_string(record_.score));
  // A new best is this very score: the mark says so in the best's place.
  SetActive(textWinBest, !newBest_);
  SetActive(newBestMark, newBest_);
  StartCoroutine(ShowWinPanelIE());
}

void GameManager::RecordRun(bool won) {
  if (std::exchange(runRecorded_, true)) return;  // one record per run, whatever reports its end twice
  const PersonalBest::Run run{.won = won, .score = Score, .landings = landings_, .columns = Columns()};
  newBest_ = record_.BeatenBy(run);
  record_ = record_.After(run);
  record_.Store(dataSong.listSong[static_cast<std::size_t>(songId)].name);
  // The stars go into the save record, which the menu's row shows.
  SongItem* item = saveData.Find(songId);
  if (item && item->Star != record_.stars) {
    item->Star = record_.stars;
    saveData.Save();
  }
}

void GameManager::CountFinishedGame() {
  if (++countShow > kGamesPerInterstitial) {
    countShow = 0;
    if (AdHelper* ads = AdHelper::Instance())
      // The ad can outlive this level (the player leaves meanwhile): its answers go through a weak handle.
      ads->ShowInterstitial(hb::BindWeak(*this, &GameManager::OnCompleteIntertitialAds),
                            hb::BindWeak(*this, &GameManager::OnCompleteFail),
                            Velvora::Utils::ClickShowAdsType::IntertitialAds);
  }
}

hb::Routine GameManager::ShowWinPanelIE() {
  co_await hb::WaitForSeconds{kPanelDelaySeconds};
  if (mapObj)
    if (auto* map = mapObj->GetComponent<MapScroll>()) map->StopMoveMap();
  SetActive(panStart, false);
  SetActive(panWIN, true);
  SetActive(panLose, false);
  SetActive(ScoreText, false);
  CountFinishedGame();
  hb::PlayerPrefs::SetInt("CounterFull", countShow);
  gameState = 2;
  const SongItem& song = SavedSong(songId);
  if (GameEvent* events = GameEvent::Instance())
    events->SongResult(song.Name, std::to_string(song.IdSong), SongItem::ModeName(song.ModeSong), 0, Score);
}

void GameManager::AddPlayedTime() {
  runMoving_ = false;
  if (playedTime_ <= 0 || !UserPropertiesTracker::IsInstanceValid()) return;
  UserPropertiesTracker* tracker = UserPropertiesTracker::Instance();
  tracker->AddPlayTimePass(std::exchange(playedTime_, 0.0f));
  tracker->UpdateTotalTimeSP();
}

void GameManager::ShowLosePanel() {
  AddPlayedTime();  // a miss ends the stretch; a continue starts the next one
  if (isContinuesCheck) {
    StartCoroutine(ShowLosePanelIE());
  } else {
    isContinuesCheck = true;
    SetActive(ContinuePanel, true);
  }
  gameState = 2;
  const SongItem& song = SavedSong(songId);
  if (GameEvent* events = GameEvent::Instance())
    events->SongFail(song.Name, std::to_string(song.IdSong), SongItem::ModeName(song.ModeSong), 0, Score);
}

void GameManager::LoseGame() {
  OnMiss.Invoke();
  if (mapObj)
    if (auto* map = mapObj->GetComponent<MapScroll>()) map->StopMoveMap();
  if (musicSource) musicSource->Pause();
  for (int carrier = 0; carrier < 2; ++carrier)
    if (hb::GameObject* body = Child(Child(Shoe.Get(), carrier), 0))
      if (auto* rigidbody = body->GetComponent<hb::Rigidbody>()) rigidbody->SetUseGravity(true);
}

hb::Routine GameManager::ShowLosePanelIE() {
  SetText(textFailScore, std::to_string(Score));
  RecordRun(false);
  co_await hb::WaitForSeconds{kPanelDelaySeconds};
  SetActive(panStart, false);
  SetActive(panWIN, false);
  SetActive(panLose, true);
  SetActive(ScoreText, false);
  CountFinishedGame();
  // After a loss the count restarts from ShowCountColumn, its default, not from countShow.
  hb::PlayerPrefs::SetInt("CounterFull", ShowCountColumn);
}

void GameManager::ShowRewardToContinues() {
  continueAnswerPending_ = true;
  if (AdHelper* ads = AdHelper::Instance())
    ads->ShowRewardVideo(Velvora::Utils::RewardType::Ruby, hb::BindWeak(*this, &GameManager::OnCompleteVideoAds),
                         hb::BindWeak(*this, &GameManager::onCompleteFailed));
  else
    onCompleteFailed();
}

void GameManager::OnCompleteVideoAds() {
  if (std::exchange(continueAnswerPending_, false)) ContinuesGame();
}

void GameManager::onCompleteFailed() {
  if (std::exchange(continueAnswerPending_, false)) StartCoroutine(ShowLosePanelIE());
}

void GameManager::ShowFail() { StartCoroutine(ShowLosePanelIE()); }

void GameManager::ContinuesGame() {
  if (shoe1Event) shoe1Event->SetContinuesShoePos();
  // The shoes fell when the run was lost; they stand again on the column they missed.
  for (int carrier = 0; carrier < 2; ++carrier)
    if (hb::GameObject* body = Child(Child(Shoe.Get(), carrier), 0)) {
      if (auto* rigidbody = body->GetComponent<hb::Rigidbody>()) {
        rigidbody->SetUseGravity(false);
        rigidbody->SetVelocity({0, 0, 0});
      }
      body->GetTransform().SetLocalPosition({0, 0, 0});
    }
  ShowStartPanel();
}

void GameManager::SetActiveNextColumn(int index) {
  // NOLINTNEXTLINE(bugprone-misplaced-widening-cast): a column index, far from overflowing an int
  const std::size_t at = static_cast<std::size_t>(index + 10);
  if (index + 10 >= 0 && at < listColumns.size() && listColumns[at]) listColumns[at]->SetActive(true);
}

void GameManager::ShoeChangeObj(int index) {
  if (!Shoe1Option || Shoe1Option->ChildCount() == 0) return;
  // A stored choice beyond the shoes there are (an older or a damaged preference) shows the
  // nearest one, the page the shoe picker opens on, rather than no shoe at all.
  index = std::clamp(index, 0, Shoe1Option->ChildCount() - 1);
  for (int k = 0; k < Shoe1Option->ChildCount(); ++k) {
    Shoe1Option->GetChild(k)->SetActive(k == index);
    if (hb::GameObject* second = Child(Shoe2Option.Get(), k)) second->SetActive(k == index);
  }
}

// ---------------------------------------------------------------- pause

void GameManager::OnApplicationFocus(bool focused) {
  if (!focused) PauseRun();
}

void GameManager::OnApplicationPause(bool paused) {
  if (paused) PauseRun();
}

void GameManager::PauseRun() {
  if (runPaused_) {
    // Paused again during the countdown: back to waiting for the button.
    if (resumeCountdown_) {
      StopCoroutine(resumeCountdown_);
      resumeCountdown_ = {};
      SetActive(ResumeButton, true);
      if (ResumeCountText) ResumeCountText->GetGameObject().SetActive(false);
    }
    return;
  }
  if (!isStart) return;
  runPaused_ = true;
  // A stopped clock stops the physics (map and shoes), the timed routines, the tweens and the
  // animations alike; the music follows no clock, so it is paused itself.
  pausedTimeScale_ = hb::Time::TimeScale();
  hb::Time::SetTimeScale(0);
  // The map first: it stops where the song will go on from.
  if (mapObj)
    if (auto* map = mapObj->GetComponent<MapScroll>()) map->StopMoveMap();
  musicWasPlaying_ = musicSource && musicSource->IsPlaying();
  if (musicWasPlaying_) musicSource->Pause();
  SetActive(PausePanel, true);
  SetActive(ResumeButton, true);
  if (ResumeCountText) ResumeCountText->GetGameObject().SetActive(false);
  hb::Log::Info("Run paused");
}

void GameManager::ResumeRun() {
  if (!runPaused_ || resumeCountdown_) return;
  SetActive(ResumeButton, false);
  resumeCountdown_ = StartCoroutine(ResumeCountdownIE());
}

hb::Routine GameManager::ResumeCountdownIE() {
  // Real seconds: the game's clock stands still while paused.
  for (int left = kResumeCountdownSeconds; left > 0; --left) {
    if (ResumeCountText) {
      ResumeCountText->GetGameObject().SetActive(true);
      ResumeCountText->SetText(std::to_string(left));
    }
    co_await hb::WaitForSecondsRealtime{1};
  }
  resumeCountdown_ = {};
  ContinueRun();
}

void GameManager::ContinueRun() {
  runPaused_ = false;
  SetActive(PausePanel, false);
  hb::Time::SetTimeScale(pausedTimeScale_);
  if (musicWasPlaying_ && musicSource) musicSource->UnPause();
  if (mapObj)
    if (auto* map = mapObj->GetComponent<MapScroll>()) map->MoveMap((SpeedGame * MusicSpeed) * distanceCol);
  hb::Log::Info("Run resumed");
}

// ---------------------------------------------------------------- buttons

void GameManager::LosePanelClick(hb::GameObject& obj) {
  PressPulse(obj, [] { hb::SceneManager::LoadScene(hb::SceneManager::GetActiveScene().BuildIndex()); });
}

void GameManager::WinPanelClick(hb::GameObject& obj) {
  PressPulse(obj, [this] { NextLevel(); });
}

void GameManager::NextLevel() {
  const int next = hb::SceneManager::GetActiveScene().BuildIndex() + 1;
  if (next < hb::SceneManager::SceneCountInBuildSettings())
    hb::SceneManager::LoadScene(next);
  else
    hb::SceneManager::LoadScene(hb::SceneManager::GetActiveScene().BuildIndex());
}

void GameManager::HomeClick(hb::GameObject& obj) {
  PressPulse(obj, [] { hb::SceneManager::LoadScene("Menu"); });
}

void GameManager::NextSongClick(hb::GameObject& obj) {
  PressPulse(obj, [this] {
    hb::PlayerPrefs::SetInt("CurrentSongID", nextSongID);
    hb::SceneManager::LoadScene("MainGame");
  });
}

void GameManager::SettingButtonClick(hb::GameObject& obj) {
  PressPulse(obj, [this] { SetActive(SettingPanel, true); });
}

void GameManager::RewardClick(hb::GameObject& obj) {
  temp = &obj;
  PressPulse(obj, [this] { ShowRewardToOpen(); });
}

void GameManager::ShowRewardToOpen() {
  if (AdHelper* ads = AdHelper::Instance())
    ads->ShowRewardVideo(Velvora::Utils::RewardType::Ruby, hb::BindWeak(*this, &GameManager::OnCompleteVideoAdsOpen),
                         hb::BindWeak(*this, &GameManager::onCompleteFailedOpen));
}

void GameManager::OnCompleteVideoAdsOpen() {
  SetActive(temp, false);
  if (SongItem* item = saveData.Find(nextSongID)) item->ModeSong = SongItem::Mode::Rate;
  saveData.Save();
}

void GameManager::PlaySongClick(hb::GameObject& obj) {
  hb::Ref<hb::GameObject> pressed = &obj;
  PressPulse(obj, [this, pressed] {
    if (!pressed) return;
    isPlayed = !isPlayed;
    const std::size_t sprite = isPlayed ? 1 : 0;
    if (auto* image = pressed->GetComponent<hb::Image>(); image && sprite < imageDVD.size())
      image->SetSprite(imageDVD[sprite]);
    if (auto* spinner = pressed->GetComponent<AutoRound>()) spinner->isRound = isPlayed;
    if (!musicNext) return;
    if (isPlayed) {
      if (auto clip = SongClip(nextSongID)) musicNext->Clip(clip);
      musicNext->Play();
    } else {
      musicNext->Pause();
    }
  });
}

void GameManager::SelectShoeChange() {
  if (!ScrollSelectShoe) return;
  const int page = ScrollSelectShoe->GetNearestPage();
  hb::PlayerPrefs::SetInt("SHOE_VALUE", page);
  ShoeChangeObj(page);
  ScrollSelectShoe->GetGameObject().SetActive(false);
}

void GameManager::Update() {
  if (gameState == 1) startTime += hb::Time::DeltaTime();
  if (runMoving_) playedTime_ += hb::Time::DeltaTime();  // a paused run's clock stands still
  // A game pad's Start pauses a run, and on the pause panel presses its resume button; during
  // the resume countdown it pauses again, as losing the focus would.
  if (GetEngine().Input().PadDown(kPauseButton)) {
    if (runPaused_ && !resumeCountdown_)
      ResumeRun();
    else
      PauseRun();
  }
}
