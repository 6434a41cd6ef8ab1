#include "menu/MenuManager.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "ads/AdHelper.h"
#include "content/PlayableChart.h"
#include "menu/ABConfig.h"
#include "menu/ItemSong.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/io/JsonMapper.h"
#include "platform/io/LocalFile.h"
#include "platform/io/Log.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/scene/Application.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Random.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/TextLabel.h"
#include "services/ANALYTIC_MODULE.h"
#include "services/AnalyticService.h"
#include "services/GameEvent.h"
#include "services/UserPropertiesTracker.h"
#include "utils/PressPulse.h"

void MenuManager::Awake() {
  _instance.Claim(*this);
  TestData();
  ReadPreviewPoints();
}

void MenuManager::Start() {
  if (!_instance.Is(*this)) return;  // a duplicate, going away at the end of this frame
  CreateList();
  PlaySong(0);
  ConfigABTest();
}

void MenuManager::TestData() { saveData = SaveData::LoadOrCreate(dataSong); }

// The song list beside the packed songs names where each song's preview starts; a song it does
// not list, or a list that cannot be read, previews from the start of the music.
void MenuManager::ReadPreviewPoints() {
  std::string text;
  const bool read =
      hb::LocalFile::ReadText(std::filesystem::path(hb::Application::StreamingAssetsPath()) / "songs.json",
                              Velvora::Data::PlayableChart::kMaxFileBytes, text);
  if (!read && text.empty()) return;  // no list: every preview from the start
  const std::optional<nlohmann::ordered_json> parsed = read ? hb::JsonMapper::Parse(text) : std::nullopt;
  const nlohmann::ordered_json list = parsed ? *parsed : nlohmann::ordered_json();
  if (!list.is_array()) {
    hb::Log::Warning("songs.json cannot be read; previews start at the beginning of each song");
    return;
  }
  for (const nlohmann::ordered_json& song : list)
    if (song.is_object() && song.contains("name") && song["name"].is_string() && song.contains("preview") &&
        song["preview"].is_number() && song["preview"].get<double>() > 0)
      previewPoints[song["name"].get<std::string>()] = song["preview"].get<double>();
}

void MenuManager::CreateList() {
  for (const SongItem& item : saveData.listSongItem) {
    hb::GameObject& row = GetEngine().Instantiate(itemPrefab, content.Get());
    auto* itemSong = row.GetComponent<ItemSong>();
    if (itemSong) {
      itemSong->Data(item);
      itemSong->Best(PersonalBest::Load(item.Name, item.Star));
    }
    if (std::string problem = SongFileProblem(item.IdSong); !problem.empty()) {
      hb::Log::Error("Song " + std::to_string(item.IdSong) + " (" + item.Name + ") cannot be played: " + problem);
      if (itemSong) itemSong->MarkDamaged();
    }
    listSongItem.push_back(&row);
  }
}

// Only what can be told without reading: the files are there, are regular files and are within the
// bounds the game reads them with. Damage inside a file shows when the song is played.
std::string MenuManager::SongFileProblem(int id) const {
  if (id < 0 || id >= static_cast<int>(dataSong.listSong.size())) return {};
  const Song& song = dataSong.listSong[static_cast<std::size_t>(id)];
  const std::filesystem::path folder = hb::Application::StreamingAssetsPath();
  const std::string content = song.name + ".bin";
  if (std::string problem = hb::LocalFile::Check(folder / content, Velvora::Data::PlayableChart::kMaxFileBytes);
      !problem.empty())
    return content + ": " + problem;
  if (song.clip.empty()) return {};
  if (std::string problem = hb::LocalFile::Check(folder / song.clip, hb::AudioClip::kMaxMidiFileBytes);
      !problem.empty())
    return song.clip + ": " + problem;
  return {};
}

ItemSong* MenuManager::Row(int id) const {
  if (id < 0 || id >= static_cast<int>(listSongItem.size())) return nullptr;
  hb::GameObject* row = listSongItem[static_cast<std::size_t>(id)].Get();
  return row ? row->GetComponent<ItemSong>() : nullptr;
}

void MenuManager::PlaySong(int id) {
  if (id == currentSongID) return;
  // A stored list may be longer than the catalogue (or empty): only ids of both are previewed.
  const SongItem* item = saveData.Find(id);
  if (!item) return;
  if (ItemSong* playing = Row(currentSongID)) playing->StopMusic();
  hb::Log::Info("Play Song New Song");
  currentSongID = id;
  if (audio) {
    std::shared_ptr<hb::AudioClip> clip;
    double from = 0;
    if (id < static_cast<int>(dataSong.listSong.size())) {
      const Song& song = dataSong.listSong[static_cast<std::size_t>(id)];
      if (!song.clip.empty())
        clip = GetEngine().Audio().LoadMidiClipFile(std::filesystem::path(hb::Application::StreamingAssetsPath()) /
                                                    song.clip);
      if (auto point = previewPoints.find(song.name); point != previewPoints.end()) from = point->second;
    }
    audio->Clip(clip);
    audio->Stop();
    if (clip) {
      audio->Time(from);
      audio->Play();
    }
  }
  SetText(textSong, item->NameText);
  if (ItemSong* row = Row(id)) row->PlayMusic();
}

void MenuManager::PlayGame() {
  if (!PlayButton) return;
  hb::Ref<MenuManager> self = this;
  PressPulse(*PlayButton, [self] {
    if (self && self->currentSongID != -1) self->PlayGame(self->currentSongID);
  });
}

void MenuManager::PlayGame(int id) {
  currentSongID = id;
  hb::PlayerPrefs::SetInt("CurrentSongID", id);
  hb::SceneManager::LoadScene("MainGame");
}

// Each request's answers name the song it was made for: a video that failed first and was then
// watched after all (the ad showed late) still unlocks that song, whatever was asked since.
void MenuManager::ShowReward(int id) {
  if (unlockId == -1) unlockId = id;
  Velvora::Utils::AdHelper* ads = Velvora::Utils::AdHelper::Instance();
  if (!ads) {
    OnFailed(id);  // no ad coordinator: the video cannot be shown
    return;
  }
  hb::Ref<MenuManager> self = this;
  ads->ShowRewardVideo(
      Velvora::Utils::RewardType::Ruby,
      [self, id] {
        if (self) self->OnWatched(id);
      },
      [self, id] {
        if (self) self->OnFailed(id);
      });
}

void MenuManager::OnWatched(int id) {
  if (SongItem* item = saveData.Find(id)) {
    item->ModeSong = SongItem::Mode::Rate;
    if (ItemSong* row = Row(id)) row->UnlockReward(*item);
    saveData.Save();
  }
  if (unlockId == id) unlockId = -1;
}

void MenuManager::OnFailed(int id) {
  if (unlockId == id) unlockId = -1;
}

void MenuManager::ConfigABTest() {
  GameEvent* events = GameEvent::Instance();
  const std::string optionMap = events ? events->ConfigABTest() : std::string();
  if (hb::PlayerPrefs::HasKey("OPTION_VALUE")) return;
  ChooseOption(optionMap, hb::Random::Range(0, 101));
}

void MenuManager::ChooseOption(const std::string& optionMap, int draw) {
  if (hb::PlayerPrefs::HasKey("OPTION_VALUE")) return;
  std::optional<ABConfig> config = hb::JsonMapper::FromJson<ABConfig>(optionMap);
  if (!config) {
    // Remote configuration has not arrived (or sent something unreadable): choose nothing now,
    // so that a later start draws from the real configuration.
    hb::Log::Warning("A/B option not chosen: \"option_map\" is empty or not valid JSON");
    return;
  }
  const bool hasFocus = ABConfig::HasFocus(optionMap);
  int v = 0;
  bool chosen = true;
  // No focus and an unknown focus both choose nothing (the last branch).
  if (!hasFocus)
    chosen = false;  // NOLINT(bugprone-branch-clone)
  else if (config->focus == "1")
    v = 0;
  else if (config->focus == "2")
    v = 1;
  else if (config->focus == "3")
    v = 2;
  else if (config->focus.empty()) {
    v = config->DrawOption(draw);
  } else {
    chosen = false;
  }
  // An option index the configuration lacks falls back to option 0 with no name.
  std::string name;
  if (!chosen || static_cast<std::size_t>(v) >= config->options.size())
    v = 0;
  else
    name = config->options[static_cast<std::size_t>(v)].name;
  hb::PlayerPrefs::SetInt("OPTION_VALUE", v);
  if (AnalyticService* analytics = AnalyticService::Instance())
    analytics->LogEvent("videoads_show", hb::ValueMap{{"ab_test", name}}, ANALYTIC_MODULE::ALL_EXCLUDE_APPSFLYER);
  if (UserPropertiesTracker* tracker = UserPropertiesTracker::Instance()) tracker->SetABTestting(name);
}
