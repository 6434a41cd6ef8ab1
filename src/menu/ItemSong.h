// One row of the song menu. Its look follows the record's unlock mode: the rank panel (rank,
// three stars, like mark, title, play button) for Rate songs, the video offer for Video songs,
// and the template's own look for Free and Ruby songs. Every row that shows the rank panel shows
// the song's personal best in it: its stars and its best score. The disc button previews the song.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "menu/PersonalBest.h"
#include "menu/SongItem.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace hb {
class GameObject;
class Sprite;
class Transform;
}  // namespace hb

class ItemSong : public hb::Component {
 public:
  hb::Ref<hb::GameObject> IconPlay;
  hb::Ref<hb::GameObject> LikeIcon;
  hb::Ref<hb::GameObject> RankGroup;
  hb::Ref<hb::GameObject> RuyGroup;
  hb::Ref<hb::GameObject> RewardGroup;
  hb::Ref<hb::GameObject> DamagedMark;                  // shown once the song's files were found unreadable
  std::vector<std::shared_ptr<hb::Sprite>> starSprite;  // [0] empty, [1] filled
  std::vector<std::shared_ptr<hb::Sprite>> imageDVD;    // [0] at rest, [1] playing
  hb::Ref<hb::GameObject> bestText;                     // in the rank panel: "Best: N", empty before a first run

  const std::optional<SongItem>& Data() const { return data; }
  void Data(SongItem item);  // also puts the song's title in the template's title slot
  // The song's personal best (its stars are the record's Star); shown by ReloadUI.
  void Best(const PersonalBest& best) { this->best = best; }
  const PersonalBest& Best() const { return best; }
  bool IsPlaying() const { return isPlaying; }
  bool IsLike() const { return isLike; }

  void Start() override { ReloadUI(); }

  void PlayMusicClick(hb::GameObject& pressed);
  void RankClick(hb::GameObject& pressed);
  void RankPlayClick(hb::GameObject& pressed);
  void RewardItemClick(hb::GameObject& pressed);
  void RewardClick(hb::GameObject& pressed);
  void LikeSongClick(hb::GameObject& pressed);
  void RubyItemClick(hb::GameObject& pressed);
  void BuySongClick(hb::GameObject& pressed);
  void PlayGame();
  void VideoClick() {}

  void ReloadUI();
  void UIModeRank() {}
  void PlayMusic();
  void StopMusic();
  void UnlockReward(const SongItem& item);
  // Marks the row's song as one that cannot be played (its content or music file is missing or
  // unreadable); the row still works, and Play then shows the loading overlay's message.
  void MarkDamaged();
  bool IsDamaged() const { return damaged; }

 private:
  void ShowDisc(bool playing);
  void ShowRecord(hb::GameObject* panel);

  bool isPlaying = false;
  bool isLike = false;
  bool damaged = false;
  std::optional<SongItem> data;
  PersonalBest best;
};
