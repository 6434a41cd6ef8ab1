// The player's saved song list, one SongItem per song in song-id order, kept whole as JSON text
// under the preference "SaveData" and rewritten whole after every change.
//
//   SaveData::FromCatalogue(dataSong)   a fresh record: one item per catalogue song (logs nothing)
//   SaveData::LoadOrCreate(dataSong)    the stored record, created (and stored) on the first start
//   save.Save()                         writes the whole save text back under "SaveData"
//   save.Find(id)                       the item of a song id, or null when the list lacks it
#pragma once

#include <string>
#include <vector>

#include "menu/DataSong.h"
#include "menu/SongItem.h"
#include "platform/io/JsonMapper.h"

struct SaveData {
  std::vector<SongItem> listSongItem;
  HB_JSON_RECORD(SaveData, listSongItem)

  static constexpr const char* kKey = "SaveData";
  // Unreadable texts are kept in the data folder as "SaveData.unreadable-<n>.json", n counting up;
  // the last kKeptBackups of them stay.
  static constexpr const char* kBackupStem = "SaveData.unreadable-";
  static constexpr int kKeptBackups = 5;

  static SaveData FromCatalogue(const DataSong& dataSong);
  static SaveData LoadOrCreate(const DataSong& dataSong);
  // Replaces the record by a parse of `text`. A text that is not a save record (not JSON, or JSON
  // without a "listSongItem" array of records) rebuilds the record from the catalogue, stores it
  // and keeps the unreadable text in a numbered backup file, so nothing is lost silently; false in
  // that case.
  static bool ParseOrRecover(const std::string& text, const DataSong& dataSong, SaveData& out);
  static std::string BackupFileName(int number);

  std::string ToJson() const { return hb::JsonMapper::ToJson(*this); }
  void Save() const;
  SongItem* Find(int idSong);
  const SongItem* Find(int idSong) const;
};
