// Building screens by hand from plain widgets, one definition struct per widget:
//
//   hb::kit::WidgetDef{"Title", {0.5f, 1}, {0, -80}, {900, 90}}    name, anchor, position, size
//   kit::Widget(parent, def)                    a child whose pivot sits at `anchor` of its parent
//   kit::FullScreen(parent, name)               a child stretched over its parent
//   kit::Label(parent, def, text, fontSize)     a text that lets pointer hits through
//   kit::FillLabel(parent, name, text, size)    the same, stretched over its parent (a button's text)
//   kit::Button(parent, def, sprite, onClick)   an image that takes clicks
//
// The game's scenes and the ad stand-in's screens are built from these, so every screen lays out
// and answers the pointer the same way.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/scene/GameObject.h"
#include "platform/scene/Math.h"

namespace hb {

class Sprite;
class TextLabel;

// In a namespace of its own, so that kit::Button stands beside the hb::Button component it makes.
namespace kit {

struct WidgetDef {
  std::string name;
  Vec2 anchor{0.5f, 0.5f};  // the point of the parent it hangs from: {0, 0} bottom left, {1, 1} top right
  Vec2 position{};          // of its pivot from that point, in canvas units
  Vec2 size{100, 100};
};

GameObject& Widget(GameObject& parent, WidgetDef def);
GameObject& FullScreen(GameObject& parent, std::string name);
TextLabel& Label(GameObject& parent, WidgetDef def, std::string text, int fontSize = 40);
TextLabel& FillLabel(GameObject& parent, std::string name, std::string text, int fontSize = 40);
GameObject& Button(GameObject& parent, WidgetDef def, std::shared_ptr<Sprite> sprite,
                   std::function<void(GameObject&)> onClick);

}  // namespace kit
}  // namespace hb
