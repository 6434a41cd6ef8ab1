// The look every screen of the game shares: the colours of its actions, dark rounded cards for
// panels, tinted button faces and drawn icons, all from the pictures the art tool made (see
// hb::SpriteLibrary). Without those pictures (a test's own assets folder) the same calls give
// plain coloured rectangles, so a screen still works and reads.
//
//   ui::Card(panelImage, {900, 700});
//   ui::Face(buttonImage, {420, 120}, ui::kCoral);
//   ui::Icon(button, "Icon", "icon_play", {-140, 0}, {70, 70});
#pragma once

#include <memory>
#include <string>

#include "platform/scene/Math.h"

namespace hb {
class GameObject;
class Image;
class Sprite;
}  // namespace hb

namespace hb::scenes::ui {

inline constexpr hb::Color kCoral{1.0f, 0.36f, 0.48f, 1};  // the main action of a screen
inline constexpr hb::Color kBlue{0.26f, 0.56f, 0.96f, 1};  // the other actions
inline constexpr hb::Color kGreen{0.2f, 0.78f, 0.48f, 1};  // playing a song
inline constexpr hb::Color kGold{1.0f, 0.79f, 0.24f, 1};   // rewards: stars, titles of a win
inline constexpr hb::Color kWhite{1, 1, 1, 1};
inline constexpr hb::Color kTextDim{0.72f, 0.76f, 0.9f, 1};         // secondary text
inline constexpr hb::Color kShade{0.03f, 0.04f, 0.09f, 0.94f};      // under a panel, over the game and its HUD
inline constexpr hb::Color kPlainCard{0.13f, 0.15f, 0.24f, 0.97f};  // a card without its picture

// A picture of the engine's art library by name; null when it is missing.
std::shared_ptr<hb::Sprite> Art(const hb::GameObject& any, const std::string& name);

// Makes `image` a dark rounded card of `size`: the panel picture closest in shape, sliced.
void Card(hb::Image& image, hb::Vec2 size, float alpha = 1);
// Makes `image` a button face of `size` in `colour`: the face picture closest in shape, tinted.
void Face(hb::Image& image, hb::Vec2 size, hb::Color colour);
// A picture on `parent` that takes no pointer hits (the button under it does).
hb::Image& Icon(hb::GameObject& parent, std::string name, const std::string& sprite, hb::Vec2 position, hb::Vec2 size,
                hb::Color tint = kWhite);

}  // namespace hb::scenes::ui
