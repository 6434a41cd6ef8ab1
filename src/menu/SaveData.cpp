#include "menu/SaveData.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/io/Log.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/scene/Engine.h"

SaveData SaveData::FromCatalogue(const DataSong& dataSong) {
  SaveData save;
  for (std::size_t i = 0; i < dataSong.listSong.size(); ++i) {
    const Song& song = dataSong.listSong[i];
    save.listSongItem.push_back(
        {.IdSong = static_cast<int>(i), .Name = song.name, .NameText = song.nameText, .ModeSong = song.Mode});
  }
  return save;
}

SaveData SaveData::LoadOrCreate(const DataSong& dataSong) {
  SaveData save;
  if (!hb::PlayerPrefs::HasKey(kKey)) {
    save = FromCatalogue(dataSong);
    for (const Song& song : dataSong.listSong) hb::Log::Info("data:" + song.name);
    save.Save();
    return save;
  }
  std::string text = hb::PlayerPrefs::GetString(kKey);
  hb::Log::Info("Json pass:" + text);
  ParseOrRecover(text, dataSong, save);
  return save;
}

namespace {

// The record's reader forgives missing keys and wrong types, so it reads "{}", a misspelt key or
// a list of numbers as an empty or defaulted list; a save text must at least hold its list of
// records to be taken as one. An empty list is no save either: the menu would offer no song, and
// since every later save writes the list back as it is, it would offer none for good.
bool HoldsSongList(const std::string& text) {
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (!json.is_object()) return false;
  const auto list = json.find("listSongItem");
  if (list == json.end() || !list->is_array() || list->empty()) return false;
  return std::all_of(list->begin(), list->end(), [](const nlohmann::json& item) { return item.is_object(); });
}

// The numbers of the backups in `folder`, lowest first.
std::vector<int> BackupNumbers(const std::filesystem::path& folder) {
  std::vector<int> numbers;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    const std::string_view stem = SaveData::kBackupStem;
    if (!name.starts_with(stem) || !name.ends_with(".json")) continue;
    const std::string digits = name.substr(stem.size(), name.size() - stem.size() - 5);
    int number = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (error == std::errc() && end == digits.data() + digits.size() && !digits.empty() && number > 0)
      numbers.push_back(number);
  }
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

// Writes `text` as the next backup and removes all but the last few; the path, or empty when it
// could not be written.
std::string KeepUnreadableText(const std::string& text) {
  hb::Engine* engine = hb::Engine::CurrentOrNull();
  if (!engine || engine->PersistentDataPath().empty()) return {};
  const std::filesystem::path folder = engine->PersistentDataPath();
  std::vector<int> numbers = BackupNumbers(folder);
  const int next = numbers.empty() ? 1 : numbers.back() + 1;
  const std::filesystem::path backup = folder / SaveData::BackupFileName(next);
  std::ofstream file(backup, std::ios::binary | std::ios::trunc);
  file << text;
  file.close();
  if (!file) return {};
  numbers.push_back(next);
  std::error_code ec;
  for (std::size_t i = 0; i + SaveData::kKeptBackups < numbers.size(); ++i)
    std::filesystem::remove(folder / SaveData::BackupFileName(numbers[i]), ec);
  return backup.string();
}

}  // namespace

std::string SaveData::BackupFileName(int number) { return kBackupStem + std::to_string(number) + ".json"; }

bool SaveData::ParseOrRecover(const std::string& text, const DataSong& dataSong, SaveData& out) {
  // The mapper first: it also refuses nesting too deep to look into.
  std::string why;
  std::optional<SaveData> parsed = hb::JsonMapper::FromJson<SaveData>(text, &why);
  if (parsed && HoldsSongList(text)) {
    out = std::move(*parsed);
    return true;
  }
  if (parsed) why = "no list of song records under listSongItem";
  // The stored text is not a save record (a damaged store, a hand edit). The game cannot run
  // without a list, so it starts over from the catalogue, but keeps the old text beside the
  // store so that the player's unlocks can be recovered by hand.
  const std::string backup = KeepUnreadableText(text);
  hb::Log::Error("The save text cannot be read; rebuilt from the catalogue" +
                 (backup.empty() ? std::string(" (no backup could be written)") : "; the old text is in " + backup) +
                 " (" + why + ")");
  out = FromCatalogue(dataSong);
  out.Save();
  return false;
}

void SaveData::Save() const {
  std::string text = ToJson();
  hb::Log::Info("Json:" + text);
  hb::PlayerPrefs::SetString(kKey, text);
}

SongItem* SaveData::Find(int idSong) {
  if (idSong < 0 || idSong >= static_cast<int>(listSongItem.size())) return nullptr;
  return &listSongItem[static_cast<std::size_t>(idSong)];
}

const SongItem* SaveData::Find(int idSong) const { return const_cast<SaveData*>(this)->Find(idSong); }
