// The song menu: a title line for the song being previewed, a vertical scroll view of song rows
// (one per song of the save record, made from the row template) and the main play button.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "game/AutoRound.h"
#include "menu/ItemSong.h"
#include "menu/ListScrollKeys.h"
#include "menu/MenuManager.h"
#include "settings/PlayerSettingsPanel.h"
#include "settings/QuitConfirm.h"
#include "menu/SaveProblemNotice.h"
#include "settings/SoundSettings.h"
#include "settings/BackKey.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/scene/Sprite.h"
#include "platform/ui/TextLabel.h"
#include "platform/scene/Texture2D.h"
#include "scenes/GameScenes.h"
#include "scenes/PlayerSettingsScreens.h"
#include "scenes/SongCatalogue.h"

namespace Scenes {
namespace {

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

std::shared_ptr<hb::Sprite> Plain(hb::Color color, std::string name) {
  auto texture = std::make_shared<hb::Texture2D>(8, 8, name);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) texture->SetPixel(x, y, color);
  return hb::Sprite::Create(texture, std::move(name));
}

// A record seen from above: grooves in `color`, a light label in the middle and a highlight from
// the label to the rim, which shows the record turning.
std::shared_ptr<hb::Sprite> Disc(hb::Color color, std::string name) {
  constexpr int kSize = 64;
  auto texture = std::make_shared<hb::Texture2D>(kSize, kSize, name);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const float dx = (x + 0.5f) / kSize * 2 - 1, dy = (y + 0.5f) / kSize * 2 - 1;
      const float r = std::sqrt(dx * dx + dy * dy);
      const float groove = 0.85f + 0.15f * std::cos(r * 60);
      hb::Color c{color.r * groove, color.g * groove, color.b * groove, 1};
      if (r < 0.35f) c = {0.95f, 0.9f, 0.75f, 1};                           // the label
      else if (dy < 0 && std::abs(dx) < 0.12f) c = {0.92f, 0.92f, 0.95f, 1};  // the highlight, upwards
      texture->SetPixel(x, y, c);
    }
  return hb::Sprite::Create(texture, std::move(name));
}

struct MenuArt {
  std::shared_ptr<hb::Sprite> panel = Plain({0.1f, 0.1f, 0.15f, 0.9f}, "panel");
  std::shared_ptr<hb::Sprite> button = Plain({0.25f, 0.45f, 0.8f, 1}, "button");
  std::shared_ptr<hb::Sprite> starEmpty = Plain({0.3f, 0.3f, 0.3f, 1}, "star_empty");
  std::shared_ptr<hb::Sprite> starFull = Plain({1, 0.8f, 0.2f, 1}, "star_full");
  std::shared_ptr<hb::Sprite> discRest = Disc({0.3f, 0.3f, 0.34f, 1}, "disc_rest");
  std::shared_ptr<hb::Sprite> discPlaying = Disc({0.7f, 0.25f, 0.35f, 1}, "disc_playing");
  std::shared_ptr<hb::Sprite> heart = Plain({0.95f, 0.2f, 0.3f, 1}, "heart");
};

hb::GameObject& Widget(hb::GameObject& parent, std::string name, hb::Vec2 anchor, hb::Vec2 position, hb::Vec2 size) {
  hb::GameObject& widget = parent.GetScene().CreateObject(std::move(name), &parent);
  auto& rect = widget.AddComponent<hb::RectTransform>();
  rect.SetAnchors(anchor, anchor);
  rect.SetAnchoredPosition(position);
  rect.SetSizeDelta(size);
  return widget;
}

hb::TextLabel& Label(hb::GameObject& parent, std::string name, std::string text, hb::Vec2 position, hb::Vec2 size,
                     int fontSize = 40) {
  auto& label = Widget(parent, std::move(name), {0.5f, 0.5f}, position, size).AddComponent<hb::TextLabel>(std::move(text));
  label.SetFontSize(fontSize);
  label.SetRaycastTarget(false);
  return label;
}

hb::GameObject& ButtonWidget(hb::GameObject& parent, std::string name, hb::Vec2 position, hb::Vec2 size,
                             const std::shared_ptr<hb::Sprite>& sprite, std::function<void(hb::GameObject&)> onClick) {
  hb::GameObject& button = Widget(parent, std::move(name), {0.5f, 0.5f}, position, size);
  button.AddComponent<hb::Image>(sprite).SetCornerRadius(std::min({24.0f, size.x / 2, size.y / 2}));
  button.AddComponent<hb::Button>().AddListener(std::move(onClick));
  return button;
}

// A row handler that reaches the row through a weak handle.
template <typename Method>
std::function<void(hb::GameObject&)> Call(ItemSong& row, Method method) {
  hb::Ref<ItemSong> ref = &row;
  return [ref, method](hb::GameObject& pressed) {
    if (ref) (ref.Get()->*method)(pressed);
  };
}

// The row template. The rank panel and its play button are the template's own look, which
// Free and Ruby rows keep; Rate rows fill it in and Video rows swap it for the video offer.
hb::Template SongRow(std::shared_ptr<const MenuArt> art) {
  return {"ItemSong", [art](hb::GameObject& root) {
            auto& rect = root.AddComponent<hb::RectTransform>();
            rect.SetAnchors({0.5f, 1}, {0.5f, 1});
            rect.SetSizeDelta({kRowWidth, kRowHeight});
            auto& back = root.AddComponent<hb::Image>(art->panel);
            back.SetRaycastTarget(false);
            back.SetCornerRadius(28);
            auto& row = root.AddComponent<ItemSong>();
            row.starSprite = {art->starEmpty, art->starFull};
            row.imageDVD = {art->discRest, art->discPlaying};

            hb::GameObject& icon = ButtonWidget(root, "IconPlay", {-420, 0}, {140, 140}, art->panel, Call(row, &ItemSong::PlayMusicClick));
            hb::GameObject& spinner = Widget(icon, "Spinner", {0.5f, 0.5f}, {0, 0}, {130, 130});
            auto& round = spinner.AddComponent<AutoRound>();
            round.speed = 180;
            auto& disc = Widget(spinner, "Disc", {0.5f, 0.5f}, {0, 0}, {130, 130}).AddComponent<hb::Image>(art->discRest);
            disc.SetRaycastTarget(false);
            disc.SetCornerRadius(65);  // round
            row.IconPlay = &icon;

            hb::GameObject& rank = Widget(root, "RankGroup", {0.5f, 0.5f}, {0, 0}, {kRowWidth, kRowHeight});
            hb::GameObject& panel = ButtonWidget(rank, "RankPanel", {-40, 0}, {600, 150}, art->panel, Call(row, &ItemSong::RankClick));
            Label(Widget(panel, "Rank", {0.5f, 0.5f}, {-240, 30}, {100, 60}), "Text", "--", {0, 0}, {100, 60});
            hb::GameObject& stars = Widget(panel, "Stars", {0.5f, 0.5f}, {-200, -35}, {200, 50});
            for (int i = 0; i < 3; ++i)
              Widget(stars, "Star" + std::to_string(i), {0.5f, 0.5f}, {-60.0f + 60.0f * static_cast<float>(i), 0}, {50, 50})
                  .AddComponent<hb::Image>(art->starEmpty)
                  .SetRaycastTarget(false);
            hb::GameObject& like = Widget(panel, "Like", {0.5f, 0.5f}, {250, 0}, {60, 60});
            hb::GameObject& liked = Widget(like, "Liked", {0.5f, 0.5f}, {0, 0}, {50, 50});
            liked.AddComponent<hb::Image>(art->heart).SetRaycastTarget(false);
            liked.SetActive(false);
            Label(panel, "Title", "", {60, 30}, {380, 60});
            row.bestText = &Label(panel, "Best", "", {60, -35}, {380, 50}, 32).GetGameObject();
            Label(ButtonWidget(rank, "Play", {330, 0}, {160, 120}, art->button, Call(row, &ItemSong::RankPlayClick)), "Text",
                  "Play", {0, 0}, {160, 120}, 34);
            row.RankGroup = &rank;

            hb::GameObject& ruby = Widget(root, "RuyGroup", {0.5f, 0.5f}, {0, 0}, {kRowWidth, kRowHeight});
            Label(ButtonWidget(ruby, "Ruby", {100, 0}, {200, 120}, art->button, Call(row, &ItemSong::RubyItemClick)), "Text",
                  "Ruby", {0, 0}, {200, 120}, 34);
            Label(ButtonWidget(ruby, "Buy", {330, 0}, {160, 120}, art->button, Call(row, &ItemSong::BuySongClick)), "Text",
                  "Buy", {0, 0}, {160, 120}, 34);
            ruby.SetActive(false);
            row.RuyGroup = &ruby;

            hb::GameObject& reward = Widget(root, "RewardGroup", {0.5f, 0.5f}, {0, 0}, {kRowWidth, kRowHeight});
            // Clear of the Watch button, so a long title shrinks before it reaches it.
            hb::GameObject& title = ButtonWidget(reward, "Title", {-70, 0}, {540, 150}, art->panel, Call(row, &ItemSong::RewardItemClick));
            title.AddComponent<hb::TextLabel>("").SetRaycastTarget(false);
            Label(ButtonWidget(reward, "Watch", {330, 0}, {160, 120}, art->button, Call(row, &ItemSong::RewardClick)), "Text",
                  "Watch", {0, 0}, {160, 120}, 30);
            reward.SetActive(false);
            row.RewardGroup = &reward;

            hb::GameObject& likeIcon = ButtonWidget(root, "LikeIcon", {450, 0}, {70, 70}, art->panel, Call(row, &ItemSong::LikeSongClick));
            hb::GameObject& mark = Widget(likeIcon, "Liked", {0.5f, 0.5f}, {0, 0}, {60, 60});
            mark.AddComponent<hb::Image>(art->heart).SetRaycastTarget(false);
            mark.SetActive(false);
            Label(likeIcon, "Text", "\u2661", {0, 0}, {70, 70}, 44);  // after the mark, so it stays readable on it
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
  auto art = std::make_shared<const MenuArt>();
  hb::GameObject& controller = scene.CreateObject("MenuManager");
  auto& menu = controller.AddComponent<MenuManager>();
  menu.dataSong = ActiveCatalogue();
  menu.itemPrefab = SongRow(art);
  menu.audio = &controller.AddComponent<hb::AudioSource>();

  hb::GameObject& canvas = scene.CreateObject("Canvas");
  canvas.AddComponent<hb::Canvas>();
  canvas.AddComponent<hb::RectTransform>();

  hb::TextLabel& title = Label(Widget(canvas, "SongTitle", {0.5f, 1}, {0, -110}, {1000, 120}), "Text", "", {0, 0}, {1000, 120}, 56);
  menu.textSong = &title.GetGameObject();
  hb::TextLabel& debug = Label(Widget(canvas, "Debug", {0.5f, 1}, {0, -180}, {1000, 40}), "Text", "", {0, 0}, {1000, 40}, 20);
  menu.TextDebug = &debug;
  // Under the title, over the list: the player learns before playing that progress will be lost.
  hb::GameObject& notice = Widget(canvas, "SaveProblem", {0.5f, 1}, {0, -182}, {1040, 70});
  hb::TextLabel& noticeText = Label(notice, "Text", "", {0, 0}, {1040, 70}, 26);
  noticeText.SetColor({1, 0.55f, 0.45f, 1});
  noticeText.GetGameObject().SetActive(false);
  notice.AddComponent<SaveProblemNotice>().label = &noticeText;

  hb::GameObject& list = Widget(canvas, "SongList", {0.5f, 0.5f}, {0, -10}, {kRowWidth, 1500});
  list.AddComponent<hb::Image>(art->panel);
  list.AddComponent<hb::RectMask2D>();
  auto& scroll = list.AddComponent<hb::ScrollRect>();
  scroll.SetHorizontal(false);
  scroll.SetVertical(true);
  hb::GameObject& content = Widget(list, "Content", {0.5f, 1}, {0, 0}, {kRowWidth, 0});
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
  hb::GameObject& gear = ButtonWidget(canvas, "SettingsButton", {0, 0}, {130, 130}, art->button, [panel = settings.panel](hb::GameObject&) {
    if (panel) panel->Open();
  });
  auto* gearRect = gear.GetComponent<hb::RectTransform>();
  gearRect->SetAnchors({1, 1}, {1, 1});
  gearRect->SetAnchoredPosition({-90, -90});
  Label(gear, "Text", "\u2699", {0, 0}, {130, 130}, 80);

  hb::Ref<MenuManager> menuRef = &menu;
  hb::GameObject& play = ButtonWidget(canvas, "PlayButton", {0, 0}, {420, 140}, art->button, [menuRef](hb::GameObject&) {
    if (menuRef) menuRef->PlayGame();
  });
  auto* playRect = play.GetComponent<hb::RectTransform>();
  playRect->SetAnchors({0.5f, 0}, {0.5f, 0});
  playRect->SetAnchoredPosition({0, 120});
  Label(play, "Text", "Play", {0, 0}, {420, 140}, 56);
  menu.PlayButton = &play;
}

}  // namespace Scenes
