#include "menu/SaveData.h"

#include <filesystem>
#include <fstream>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/PlayerPrefs.h"

SaveData SaveData::FromCatalogue(const DataSong& dataSong) {
  SaveData save;
  for (std::size_t i = 0; i < dataSong.listSong.size(); ++i) {
    const Song& song = dataSong.listSong[i];
    save.listSongItem.push_back({.IdSong = static_cast<int>(i),
                                 .Name = song.name,
                                 .NameText = song.nameText,
                                 .ModeSong = song.Mode});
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

bool SaveData::ParseOrRecover(const std::string& text, const DataSong& dataSong, SaveData& out) {
  std::string why;
  if (std::optional<SaveData> parsed = hb::JsonMapper::FromJson<SaveData>(text, &why)) {
    out = std::move(*parsed);
    return true;
  }
  // The stored text is not a save record (a damaged store, a hand edit). The game cannot run
  // without a list, so it starts over from the catalogue, but keeps the old text beside the
  // store so that the player's unlocks can be recovered by hand.
  std::string backup;
  if (hb::Engine* engine = hb::Engine::CurrentOrNull(); engine && !engine->PersistentDataPath().empty()) {
    backup = (std::filesystem::path(engine->PersistentDataPath()) / kBackupFile).string();
    std::ofstream file(backup, std::ios::binary | std::ios::trunc);
    file << text;
    if (!file) backup.clear();
  }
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

const SongItem* SaveData::Find(int idSong) const {
  return const_cast<SaveData*>(this)->Find(idSong);
}
