// The song menu's controller: builds one row per song of the save record, previews the selected
// song with its disc spinning, unlocks video songs through a rewarded video, picks the graphics
// option from the A/B configuration on the first start, and starts the main game for a song.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "menu/DataSong.h"
#include "menu/SaveData.h"
#include "platform/scene/Component.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Object.h"
#include "utils/SceneInstance.h"

namespace hb {
class AudioSource;
class GameObject;
class TextLabel;
class Transform;
}  // namespace hb

class ItemSong;

class MenuManager : public hb::Component {
 public:
  static MenuManager* Instance() { return _instance.Get(); }

  DataSong dataSong;
  hb::Ref<hb::GameObject> textSong;
  hb::Ref<hb::AudioSource> audio;
  hb::Template itemPrefab;
  hb::Ref<hb::GameObject> content;
  std::vector<hb::Ref<hb::GameObject>> listSongItem;
  hb::Ref<hb::TextLabel> TextDebug;
  hb::Ref<hb::GameObject> PlayButton;

  void Awake() override;
  void OnDestroy() override { _instance.Release(*this); }
  void Start() override;

  void PlaySong(int id);
  void PlayGame();
  void PlayGame(int id);
  void ShowReward(int id);
  void SettingClick() {}
  void NoAds() {}

  int CurrentSongID() const { return currentSongID; }
  int UnlockId() const { return unlockId; }
  const SaveData& Save() const { return saveData; }
  ItemSong* Row(int id) const;

  // The A/B choice of the graphics option (stores "OPTION_VALUE" unless it is stored already);
  // `draw` gives the weighted draw in [0, 101).
  static void ChooseOption(const std::string& optionMap, int draw);

 private:
  static inline Velvora::Utils::SceneInstance<MenuManager> _instance;

  void TestData();
  void ReadPreviewPoints();
  void CreateList();
  // Why song `id`'s content or music file cannot be read (missing, not a regular file, too large);
  // empty when both can.
  std::string SongFileProblem(int id) const;
  void ConfigABTest();
  void OnWatched(int id);
  void OnFailed(int id);

  SaveData saveData;
  std::map<std::string, double> previewPoints;  // song name -> seconds into its music
  float ItemSize = 215;
  int currentSongID = -1;
  int unlockId = -1;
};
