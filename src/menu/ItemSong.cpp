/*
 * Draws one song's record into the row's child objects and passes presses on to the MenuManager.
 * Data and Best only store what the row shows, apart from the title; ReloadUI does the drawing,
 * from Start or after an unlock. Children are found by index, so their order in the row's template
 * is part of the contract with this code. The click handlers share one pattern: pulse the pressed
 * part, then act in the pulse's callback.
 */
#include "menu/ItemSong.h"

#include <string>

#include "game/AutoRound.h"
#include "menu/MenuManager.h"
#include "platform/io/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "utils/PressPulse.h"

namespace {

// Passing null through lets lookups be nested, with a single check at the end.
hb::GameObject* ChildAt(hb::GameObject* parent, int index) { return parent ? parent->GetChild(index) : nullptr; }

// A missing object, image or sprite leaves the picture as it is.
void SetSprite(hb::GameObject* object, const std::vector<std::shared_ptr<hb::Sprite>>& sprites, std::size_t index) {
  auto* image = object ? object->GetComponent<hb::Image>() : nullptr;
  if (image && index < sprites.size()) image->SetSprite(sprites[index]);
}

}  // namespace

void ItemSong::PlayMusicClick(hb::GameObject&) {
  if (!IconPlay) return;
  // The callback holds a Ref instead of a bare pointer, so it can tell when the row has been
  // destroyed and do nothing.
  hb::Ref<ItemSong> self = this;
  PressPulse(*IconPlay, [self] {
    if (self && self->data && MenuManager::Instance()) MenuManager::Instance()->PlaySong(self->data->IdSong);
  });
}

void ItemSong::RankClick(hb::GameObject&) {
  // The rank group's child 0 is the panel, which previews the song; child 1 is the play button,
  // which starts the game.
  hb::GameObject* panel = ChildAt(RankGroup.Get(), 0);
  if (!panel) return;
  hb::Log::Info("Rank Click");
  hb::Ref<ItemSong> self = this;
  PressPulse(*panel, [self] {
    hb::Log::Info("Cleck");
    if (self && self->data && MenuManager::Instance()) MenuManager::Instance()->PlaySong(self->data->IdSong);
  });
}

void ItemSong::RankPlayClick(hb::GameObject&) {
  hb::GameObject* play = ChildAt(RankGroup.Get(), 1);
  if (!play) return;
  hb::Ref<ItemSong> self = this;
  PressPulse(*play, [self] {
    if (self && self->data && MenuManager::Instance()) MenuManager::Instance()->PlayGame(self->data->IdSong);
  });
}

void ItemSong::RewardItemClick(hb::GameObject&) {
  hb::GameObject* title = ChildAt(RewardGroup.Get(), 0);
  if (!title) return;
  hb::Ref<ItemSong> self = this;
  PressPulse(*title, [self] {
    if (self && self->data && MenuManager::Instance()) MenuManager::Instance()->PlaySong(self->data->IdSong);
  });
}

void ItemSong::RewardClick(hb::GameObject&) {
  hb::GameObject* watch = ChildAt(RewardGroup.Get(), 1);
  if (!watch) return;
  hb::Ref<ItemSong> self = this;
  PressPulse(*watch, [self] {
    hb::Log::Info("Cleck");
    // The row changes only once the manager reports the video watched and calls UnlockReward.
    if (self && self->data && MenuManager::Instance()) MenuManager::Instance()->ShowReward(self->data->IdSong);
  });
}

void ItemSong::LikeSongClick(hb::GameObject&) {
  if (!LikeIcon) return;
  // Only the mark: likes are not part of the save record.
  isLike = !isLike;
  // The mark switches at once, without waiting for the pulse.
  SetActive(LikeIcon->GetChild(0), isLike);
  PressPulse(*LikeIcon, [] { hb::Log::Info("Cleck"); });
}

void ItemSong::RubyItemClick(hb::GameObject&) {
  if (hb::GameObject* ruby = ChildAt(RuyGroup.Get(), 0)) PressPulse(*ruby, [] { hb::Log::Info("Cleck"); });
}

void ItemSong::BuySongClick(hb::GameObject&) {
  if (hb::GameObject* buy = ChildAt(RuyGroup.Get(), 1)) PressPulse(*buy, [] { hb::Log::Info("Cleck"); });
}

void ItemSong::PlayGame() {
  hb::Log::Info("Item Play Game");
  if (data && MenuManager::Instance()) MenuManager::Instance()->PlayGame(data->IdSong);
}

// The template's look, which Free and Ruby rows keep, names the song: a list of rows without
// titles would leave the player guessing. Rate rows write the same slot again; Video rows hide it.
void ItemSong::Data(SongItem item) {
  // The item has been moved from after this, so the title below is read from data.
  data = std::move(item);
  SetText(ChildAt(ChildAt(RankGroup.Get(), 0), 3), data->NameText);
}

void ItemSong::ReloadUI() {
  // Start can run before a record is set; the row then keeps the template's look.
  if (!data) return;
  switch (data->ModeSong) {
    case SongItem::Mode::Video:
      SetActive(RankGroup.Get(), false);
      SetActive(RuyGroup.Get(), false);
      SetActive(RewardGroup.Get(), true);
      SetText(ChildAt(RewardGroup.Get(), 0), data->NameText);
      break;
    case SongItem::Mode::Rate: {
      SetActive(RankGroup.Get(), true);
      SetActive(RuyGroup.Get(), false);
      SetActive(RewardGroup.Get(), false);
      hb::GameObject* panel = ChildAt(RankGroup.Get(), 0);
      SetText(ChildAt(panel, 3), data->NameText);
      // A rank of 0 or less means there is none to show.
      SetText(ChildAt(ChildAt(panel, 0), 0), data->Rank > 0 ? std::to_string(data->Rank) : "--");
      ShowRecord(panel);
      SetActive(ChildAt(ChildAt(panel, 2), 0), data->IsLiked);
      break;
    }
    case SongItem::Mode::Free:
    case SongItem::Mode::Ruby:
      // The template's look, whose rank panel still tells what the player achieved.
      ShowRecord(ChildAt(RankGroup.Get(), 0));
      break;
  }
}

// Reads data unchecked, so callers must make sure a record is set; ReloadUI does.
void ItemSong::ShowRecord(hb::GameObject* panel) {
  hb::GameObject* stars = ChildAt(panel, 1);
  // Sprite 1 is used for indexes below the star count: 2 stars fill the first two and leave the
  // third empty.
  for (int i = 0; i < 3; ++i) SetSprite(ChildAt(stars, i), starSprite, data->Star > i ? 1 : 0);
  // The played flag, not the score, decides, so a run that scored 0 still shows "Best: 0".
  SetText(bestText.Get(), best.played ? "Best: " + std::to_string(best.score) : "");
}

void ItemSong::ShowDisc(bool playing) {
  isPlaying = playing;
  hb::GameObject* spinner = ChildAt(IconPlay.Get(), 0);
  // The spinner turns the disc, while the picture that changes is on the spinner's own first
  // child.
  if (auto* round = spinner ? spinner->GetComponent<AutoRound>() : nullptr) round->isRound = playing;
  SetSprite(ChildAt(spinner, 0), imageDVD, playing ? 1 : 0);
}

void ItemSong::PlayMusic() { ShowDisc(true); }

void ItemSong::StopMusic() { ShowDisc(false); }

void ItemSong::MarkDamaged() {
  damaged = true;
  SetActive(DamagedMark.Get(), true);
}

// The row holds its own copy of the record, so a changed mode reaches it only by being copied in
// and redrawn.
void ItemSong::UnlockReward(const SongItem& item) {
  data = item;
  ReloadUI();
}
