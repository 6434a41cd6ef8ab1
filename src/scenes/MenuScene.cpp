// The song menu: a title line for the song being previewed, a vertical scroll view of song rows
// (one per song of the save record, made from the row template) and the main play button.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <string>

#include "game/AutoRound.h"
#include "menu/ItemSong.h"
#include "menu/ListScrollKeys.h"
#include "menu/MenuManager.h"
#include "menu/SaveProblemNotice.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/Texture2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiKit.h"
#include "scenes/GameScenes.h"
#include "scenes/PlayerSettingsScreens.h"
#include "scenes/SongCatalogue.h"
#include "scenes/UiKit.h"
#include "settings/BackKey.h"
#include "settings/PlayerSettingsPanel.h"
#include "settings/QuitConfirm.h"
#include "settings/SoundSettings.h"

namespace hb::scenes {
namespace {

using hb::kit::Widget;

constexpr float kRowWidth = 1000;
constexpr float kRowHeight = 170;
constexpr float kRowStep = 180;  // eight rows fit the list without scrolling

// Stacks the rows of the list from the top, in child order, and sizes the content to hold them.
class RowStack : public hb::Component {
 public:
  void Update() override {
    auto* rect = GetGameObject().GetComponent<hb::RectTransform>();
    const int count = GetGameObject().ChildCount();
    if (rect) rect->SetSizeDelta({kRowWidth, kRowStep * static_cast<float>(count)});
    for (int i = 0; i < count; ++i)
      if (auto* row = GetGameObject().GetChild(i)->GetComponent<hb::RectTransform>())
        row->SetAnchoredPosition({0, -kRowStep * (static_cast<float>(i) + 0.5f)});
  }
};

// The label colours of the songs' records, by song id (repeating past the last).
constexpr hb::Color kLabelColours[] = {{1.0f, 0.36f, 0.48f, 1}, {0.26f, 0.66f, 0.96f, 1}, {0.24f, 0.86f, 0.52f, 1},
                                       {1.0f, 0.79f, 0.24f, 1}, {0.61f, 0.42f, 1.0f, 1},  {1.0f, 0.55f, 0.24f, 1},
                                       {0.2f, 0.85f, 0.85f, 1}, {0.95f, 0.4f, 0.85f, 1}};

struct MenuArt {
  std::shared_ptr<hb::Sprite> starEmpty, starFull, discRest, discPlaying;
};

// Colours a row's record label after the song it holds, once the row has its song.
class RecordLabel : public hb::Component {
 public:
  hb::Ref<hb::Image> label;

  void Update() override {
    const auto* row = GetGameObject().GetComponent<ItemSong>();
    if (!label || !row || !row->Data()) return;
    const std::size_t count = std::size(kLabelColours);
    label->SetColor(kLabelColours[static_cast<std::size_t>(std::max(0, row->Data()->IdSong)) % count]);
  }
};

// A label hung from the middle of its parent.
hb::TextLabel& Label(hb::GameObject& parent, std::string name, std::string text, hb::Vec2 position, hb::Vec2 size,
                     int fontSize = 40) {
  return hb::kit::Label(parent, {std::move(name), {0.5f, 0.5f}, position, size}, std::move(text), fontSize);
}

hb::GameObject& ButtonWidget(hb::GameObject& parent, std::string name, hb::Vec2 position, hb::Vec2 size,
                             std::function<void(hb::GameObject&)> onClick) {
  hb::GameObject& button =
      hb::kit::Button(parent, {std::move(name), {0.5f, 0.5f}, position, size}, nullptr, std::move(onClick));
  button.GetComponent<hb::Image>()->SetColor({0, 0, 0, 0});  // takes presses; a face is added where one shows
  return button;
}

// A button with a face in `colour`, an icon above and a short word under it.
hb::GameObject& IconButton(hb::GameObject& parent, std::string name, hb::Vec2 position, hb::Vec2 size, hb::Color colour,
                           const std::string& icon, std::string word, std::function<void(hb::GameObject&)> onClick) {
  hb::GameObject& button = ButtonWidget(parent, std::move(name), position, size, std::move(onClick));
  ui::Face(*button.GetComponent<hb::Image>(), size, colour);
  Label(button, "Text", std::move(word), {0, -size.y * 0.22f}, {size.x, size.y * 0.4f}, 28);
  ui::Icon(button, "Icon", icon, {0, size.y * 0.16f}, {size.y * 0.42f, size.y * 0.42f});
  return button;
}

// The row template. The rank panel and its play button are the template's own look, which
// Free and Ruby rows keep; Rate rows fill it in and Video rows swap it for the video offer.
hb::Template SongRow(const std::shared_ptr<const MenuArt>& art) {
  return {"ItemSong", [art](hb::GameObject& root) {
            auto& rect = root.AddComponent<hb::RectTransform>();
            rect.SetAnchors({0.5f, 1}, {0.5f, 1});
            rect.SetSizeDelta({kRowWidth, kRowHeight});
            auto& back = root.AddComponent<hb::Image>();
            ui::Card(back, {kRowWidth, kRowHeight});
            back.SetRaycastTarget(false);
            auto& row = root.AddComponent<ItemSong>();
            row.starSprite = {art->starEmpty, art->starFull};
            row.imageDVD = {art->discRest, art->discPlaying};

            // The record: it previews the song; its label has the song's own colour.
            hb::GameObject& icon =
                ButtonWidget(root, "IconPlay", {-420, 0}, {140, 140}, hb::BindWeak(row, &ItemSong::PlayMusicClick));
            hb::GameObject& spinner = Widget(icon, {"Spinner", {0.5f, 0.5f}, {0, 0}, {136, 136}});
            auto& round = spinner.AddComponent<AutoRound>();
            round.speed = 180;
            hb::GameObject& disc = Widget(spinner, {"Disc", {0.5f, 0.5f}, {0, 0}, {136, 136}});
            disc.AddComponent<hb::Image>(art->discRest).SetRaycastTarget(false);
            root.AddComponent<RecordLabel>().label = &ui::Icon(disc, "Label", "disc_label", {0, 0}, {136, 136});
            row.IconPlay = &icon;

            // The title first and largest; under it the rank medal and the stars.
            hb::GameObject& rank = Widget(root, {"RankGroup", {0.5f, 0.5f}, {0, 0}, {kRowWidth, kRowHeight}});
            hb::GameObject& panel =
                ButtonWidget(rank, "RankPanel", {-40, 0}, {600, 150}, hb::BindWeak(row, &ItemSong::RankClick));
            hb::GameObject& medal = Widget(panel, {"Rank", {0.5f, 0.5f}, {-262, -34}, {64, 64}});
            medal.AddComponent<hb::Image>(ui::Art(root, "medal")).SetRaycastTarget(false);
            auto& rankText = Label(medal, "Text", "--", {0, 6}, {64, 40}, 24);
            rankText.SetColor({0.35f, 0.2f, 0.02f, 1});
            hb::GameObject& stars = Widget(panel, {"Stars", {0.5f, 0.5f}, {-150, -34}, {170, 50}});
            for (int i = 0; i < 3; ++i)
              Widget(stars,
                     {"Star" + std::to_string(i), {0.5f, 0.5f}, {-54.0f + 54.0f * static_cast<float>(i), 0}, {48, 48}})
                  .AddComponent<hb::Image>(art->starEmpty)
                  .SetRaycastTarget(false);
            hb::GameObject& like = Widget(panel, {"Like", {0.5f, 0.5f}, {-40, -34}, {44, 44}});
            hb::GameObject& liked = Widget(like, {"Liked", {0.5f, 0.5f}, {0, 0}, {40, 40}});
            liked.AddComponent<hb::Image>(ui::Art(root, "heart")).SetRaycastTarget(false);
            liked.SetActive(false);
            auto& title = Label(panel, "Title", "", {-10, 26}, {540, 64}, 42);
            title.SetAlignment(hb::TextAlignment::MiddleLeft);
            row.bestText = &Label(panel, "Best", "", {60, -35}, {380, 50}, 32).GetGameObject();
            IconButton(rank, "Play", {330, 0}, {160, 120}, ui::kGreen, "icon_play", "Play",
                       hb::BindWeak(row, &ItemSong::RankPlayClick));
            row.RankGroup = &rank;

            hb::GameObject& ruby = Widget(root, {"RuyGroup", {0.5f, 0.5f}, {0, 0}, {kRowWidth, kRowHeight}});
            IconButton(ruby, "Ruby", {150, 0}, {160, 120}, {0.62f, 0.2f, 0.42f, 1}, "ruby", "Ruby",
                       hb::BindWeak(row, &ItemSong::RubyItemClick));
            IconButton(ruby, "Buy", {330, 0}, {160, 120}, ui::kBlue, "ruby", "Buy",
                       hb::BindWeak(row, &ItemSong::BuySongClick));
            ruby.SetActive(false);
            row.RuyGroup = &ruby;

            // A locked song: its title beside a lock, and the video that unlocks it.
            hb::GameObject& reward = Widget(root, {"RewardGroup", {0.5f, 0.5f}, {0, 0}, {kRowWidth, kRowHeight}});
            hb::GameObject& lockedTitle =
                ButtonWidget(reward, "Title", {-50, 0}, {540, 150}, hb::BindWeak(row, &ItemSong::RewardItemClick));
            auto& lockedText = lockedTitle.AddComponent<hb::TextLabel>("");
            lockedText.SetRaycastTarget(false);
            lockedText.SetColor(ui::kTextDim);
            lockedText.SetAlignment(hb::TextAlignment::MiddleLeft);
            IconButton(reward, "Watch", {330, 0}, {160, 120}, ui::kBlue, "video", "Watch",
                       hb::BindWeak(row, &ItemSong::RewardClick));
            ui::Icon(reward, "Lock", "lock", {-372, -42},
                     {56, 56});  // on the record's corner, after the Watch button (child 1)
            reward.SetActive(false);
            row.RewardGroup = &reward;

            hb::GameObject& likeIcon =
                ButtonWidget(root, "LikeIcon", {450, 0}, {70, 70}, hb::BindWeak(row, &ItemSong::LikeSongClick));
            hb::GameObject& mark = Widget(likeIcon, {"Liked", {0.5f, 0.5f}, {0, 0}, {56, 56}});
            mark.AddComponent<hb::Image>(ui::Art(root, "heart")).SetRaycastTarget(false);
            mark.SetActive(false);
            ui::Icon(likeIcon, "Outline", "heart_outline", {0, 0}, {56, 56});  // over the mark, which it outlines
            row.LikeIcon = &likeIcon;

            // Shown over the row when the song's files cannot be read (checked when the menu opens).
            hb::TextLabel& damaged = Label(root, "Damaged", "Damaged file: can't be played", {-40, -58}, {600, 44}, 28);
            damaged.SetColor({1, 0.45f, 0.4f, 1});
            damaged.GetGameObject().SetActive(false);
            row.DamagedMark = &damaged.GetGameObject();
          }};
}

}  // namespace

void BuildMenu(hb::Scene& scene) {
  auto art = std::make_shared<MenuArt>();
  hb::GameObject& controller = scene.CreateObject("MenuManager");
  auto& menu = controller.AddComponent<MenuManager>();
  menu.dataSong = ActiveCatalogue();
  menu.itemPrefab = SongRow(art);
  menu.audio = &controller.AddComponent<hb::AudioSource>();

  hb::GameObject& canvas = scene.CreateObject("Canvas");
  canvas.AddComponent<hb::Canvas>();
  canvas.AddComponent<hb::RectTransform>();
  art->starEmpty = ui::Art(canvas, "star_empty");
  art->starFull = ui::Art(canvas, "star_full");
  art->discRest = ui::Art(canvas, "disc_rest");
  art->discPlaying = ui::Art(canvas, "disc_playing");
  hb::GameObject& backdrop = Widget(canvas, {"Backdrop", {0.5f, 0.5f}, {0, 0}, {0, 0}});
  backdrop.GetComponent<hb::RectTransform>()->SetAnchors({0, 0}, {1, 1});
  auto& sky = backdrop.AddComponent<hb::Image>(ui::Art(canvas, "backdrop"));
  sky.SetRaycastTarget(false);
  if (!sky.GetSprite()) sky.SetColor({0.06f, 0.07f, 0.12f, 1});

  hb::TextLabel& title =
      Label(Widget(canvas, {"SongTitle", {0.5f, 1}, {0, -110}, {1000, 120}}), "Text", "", {0, 0}, {1000, 120}, 56);
  menu.textSong = &title.GetGameObject();
  hb::TextLabel& debug =
      Label(Widget(canvas, {"Debug", {0.5f, 1}, {0, -180}, {1000, 40}}), "Text", "", {0, 0}, {1000, 40}, 20);
  menu.TextDebug = &debug;
  // Under the title, over the list: the player learns before playing that progress will be lost.
  hb::GameObject& notice = Widget(canvas, {"SaveProblem", {0.5f, 1}, {0, -182}, {1040, 70}});
  hb::TextLabel& noticeText = Label(notice, "Text", "", {0, 0}, {1040, 70}, 26);
  noticeText.SetColor({1, 0.55f, 0.45f, 1});
  noticeText.GetGameObject().SetActive(false);
  notice.AddComponent<SaveProblemNotice>().label = &noticeText;

  hb::GameObject& list = Widget(canvas, {"SongList", {0.5f, 0.5f}, {0, -10}, {kRowWidth, 1500}});
  ui::Card(list.AddComponent<hb::Image>(), {kRowWidth, 1500}, 0.35f);
  list.AddComponent<hb::RectMask2D>();
  auto& scroll = list.AddComponent<hb::ScrollRect>();
  scroll.SetHorizontal(false);
  scroll.SetVertical(true);
  hb::GameObject& content = Widget(list, {"Content", {0.5f, 1}, {0, 0}, {kRowWidth, 0}});
  content.GetComponent<hb::RectTransform>()->SetPivot({0.5f, 1});
  content.AddComponent<RowStack>();
  scroll.SetContent(content.GetComponent<hb::RectTransform>());
  menu.content = &content;

  // The player's settings behind the gear; Esc closes them, and otherwise asks whether to quit.
  // The gear comes before the play button, which stays the one Return presses.
  PlayerSettingsScreens settings = BuildPlayerSettingsScreens(scene, true);
  auto& scrollKeys = list.AddComponent<ListScrollKeys>();
  scrollKeys.scroll = &scroll;
  scrollKeys.rowStep = kRowStep;
  scrollKeys.blocked = [panel = settings.panel, quit = settings.quit] {
    return (panel && panel->IsOpen()) || (quit && quit->IsShown());
  };
  settings.sound->music.emplace_back(menu.audio);
  settings.back->handlers.push_back([quit = settings.quit] { return quit && quit->Back(); });
  hb::GameObject& gear =
      ButtonWidget(canvas, "SettingsButton", {0, 0}, {130, 130}, [panel = settings.panel](hb::GameObject&) {
        if (panel) panel->Open();
      });
  ui::Face(*gear.GetComponent<hb::Image>(), {130, 130}, ui::kBlue);
  auto* gearRect = gear.GetComponent<hb::RectTransform>();
  gearRect->SetAnchors({1, 1}, {1, 1});
  gearRect->SetAnchoredPosition({-90, -90});
  ui::Icon(gear, "Icon", "gear", {0, 4}, {84, 84});

  hb::Ref<MenuManager> menuRef = &menu;
  hb::GameObject& play = ButtonWidget(canvas, "PlayButton", {0, 0}, {420, 140}, [menuRef](hb::GameObject&) {
    if (menuRef) menuRef->PlayGame();
  });
  ui::Face(*play.GetComponent<hb::Image>(), {420, 140}, ui::kCoral);
  auto* playRect = play.GetComponent<hb::RectTransform>();
  playRect->SetAnchors({0.5f, 0}, {0.5f, 0});
  playRect->SetAnchoredPosition({0, 120});
  Label(play, "Text", "Play", {24, 4}, {300, 140}, 60);
  ui::Icon(play, "Icon", "icon_play", {-118, 4}, {64, 64});
  menu.PlayButton = &play;
}

}  // namespace hb::scenes
