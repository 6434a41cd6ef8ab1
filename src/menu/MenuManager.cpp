#include "menu/MenuManager.h"

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "ads/AdHelper.h"
#include "game/PressPulse.h"
#include "menu/ABConfig.h"
#include "menu/ItemSong.h"
#include "platform/Application.h"
#include "platform/AudioSource.h"
#include "platform/GameObject.h"
#include "platform/JsonMapper.h"
#include "platform/Log.h"
#include "platform/PlayerPrefs.h"
#include "platform/Random.h"
#include "platform/SceneManager.h"
#include "platform/TextLabel.h"
#include "services/ANALYTIC_MODULE.h"
#include "services/AnalyticService.h"
#include "services/GameEvent.h"
#include "services/UserPropertiesTracker.h"

hb::Ref<MenuManager> MenuManager::_instance;

void MenuManager::Awake() {
  if (_instance && _instance.Get() != this) {
    GetEngine().Destroy(GetGameObject());
  } else {
    _instance = this;
  }
  TestData();
  ReadPreviewPoints();
}

void MenuManager::Start() {
  if (_instance.Get() != this) return;  // a duplicate, going away at the end of this frame
  CreateList();
  PlaySong(0);
  ConfigABTest();
}

void MenuManager::TestData() { saveData = SaveData::LoadOrCreate(dataSong); }

// The song list beside the packed songs names where each song's preview starts; a song it does
// not list, or a list that cannot be read, previews from the start of the music.
void MenuManager::ReadPreviewPoints() {
  std::ifstream in(std::filesystem::path(hb::Application::StreamingAssetsPath()) / "songs.json");
  if (!in) return;
  const nlohmann::json list = nlohmann::json::parse(in, nullptr, false);
  if (!list.is_array()) {
    hb::Log::Warning("songs.json cannot be read; previews start at the beginning of each song");
    return;
  }
  for (const nlohmann::json& song : list)
    if (song.is_object() && song.contains("name") && song["name"].is_string() && song.contains("preview") &&
        song["preview"].is_number() && song["preview"].get<double>() > 0)
      previewPoints[song["name"].get<std::string>()] = song["preview"].get<double>();
}

void MenuManager::CreateList() {
  for (const SongItem& item : saveData.listSongItem) {
    hb::GameObject& row = GetEngine().Instantiate(itemPrefab, content.Get());
    if (auto* itemSong = row.GetComponent<ItemSong>()) {
      itemSong->Data(item);
      itemSong->Best(PersonalBest::Load(item.Name, item.Star));
    }
    listSongItem.push_back(&row);
  }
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
        clip = GetEngine().Audio().LoadMidiClipFile(std::filesystem::path(hb::Application::StreamingAssetsPath()) / song.clip);
      if (auto point = previewPoints.find(song.name); point != previewPoints.end()) from = point->second;
    }
    audio->Clip(clip);
    audio->Stop();
    if (clip) {
      audio->Time(from);
      audio->Play();
    }
  }
  if (textSong)
    if (auto* label = textSong->GetComponent<hb::TextLabel>()) label->SetText(item->NameText);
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

void MenuManager::ShowReward(int id) {
  if (unlockId == -1) unlockId = id;
  Velvora::Utils::AdHelper* ads = Velvora::Utils::AdHelper::Instance();
  if (!ads) {
    OnFailed();  // no ad coordinator: the video cannot be shown
    return;
  }
  hb::Ref<MenuManager> self = this;
  ads->ShowRewardVideo(
      Velvora::Utils::RewardType::Ruby, [self] { if (self) self->OnWatched(); },
      [self] { if (self) self->OnFailed(); });
}

void MenuManager::OnWatched() {
  if (unlockId == -1) return;
  if (SongItem* item = saveData.Find(unlockId)) {
    item->ModeSong = SongItem::Mode::Rate;
    if (ItemSong* row = Row(unlockId)) row->UnlockReward(*item);
    saveData.Save();
  }
  unlockId = -1;
}

void MenuManager::OnFailed() { unlockId = -1; }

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
  // The record reads a missing focus as empty; only a focus that is there and empty draws.
  const nlohmann::json raw = nlohmann::json::parse(optionMap, nullptr, false);
  const bool hasFocus = raw.is_object() && raw.contains("focus") && raw["focus"].is_string();
  int v = 0;
  bool chosen = true;
  if (!hasFocus) chosen = false;
  else if (config->focus == "1") v = 0;
  else if (config->focus == "2") v = 1;
  else if (config->focus == "3") v = 2;
  else if (config->focus.empty()) {
    const auto weight = [&](std::size_t i) { return i < config->options.size() ? config->options[i].weight : 0; };
    v = draw < weight(0) ? 0 : draw < weight(0) + weight(1) ? 1 : 2;
  } else {
    chosen = false;
  }
  // An option index the configuration lacks falls back to option 0 with no name.
  std::string name;
  if (!chosen || static_cast<std::size_t>(v) >= config->options.size()) v = 0;
  else name = config->options[static_cast<std::size_t>(v)].name;
  hb::PlayerPrefs::SetInt("OPTION_VALUE", v);
  if (AnalyticService* analytics = AnalyticService::Instance())
    analytics->LogEvent("videoads_show", hb::ValueMap{{"ab_test", name}}, ANALYTIC_MODULE::ALL_EXCLUDE_APPSFLYER);
  if (UserPropertiesTracker* tracker = UserPropertiesTracker::Instance()) tracker->SetABTestting(name);
}
