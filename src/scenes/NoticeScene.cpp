// A message on a screen of its own, for a game that cannot start (its data folder is in use by
// another game): the text, and an OK button (Return, or Esc) that ends the run with status 1.
#include <memory>
#include <string>

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/Texture2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiKit.h"
#include "scenes/GameScenes.h"
#include "settings/BackKey.h"

namespace hb::scenes {
namespace {

std::shared_ptr<hb::Sprite> Plain(hb::Color color, std::string name) {
  auto texture = std::make_shared<hb::Texture2D>(8, 8, name);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) texture->SetPixel(x, y, color);
  return hb::Sprite::Create(texture, std::move(name));
}

}  // namespace

void BuildNotice(hb::Scene& scene, const std::string& message) {
  hb::GameObject& canvas = scene.CreateObject("Canvas");
  canvas.AddComponent<hb::Canvas>();
  canvas.AddComponent<hb::RectTransform>();
  hb::kit::Widget(canvas, {"Panel", {0.5f, 0.5f}, {0, 0}, {960, 900}})
      .AddComponent<hb::Image>(Plain({0.1f, 0.1f, 0.15f, 0.95f}, "panel"));
  hb::kit::Label(canvas, {"Message", {0.5f, 0.5f}, {0, 120}, {860, 560}}, message, 44);

  auto quit = [&engine = scene.GetEngine()] { engine.Quit(1); };
  hb::GameObject& ok = hb::kit::Button(canvas, {"OkButton", {0.5f, 0.5f}, {0, -300}, {360, 140}},
                                       Plain({0.25f, 0.45f, 0.8f, 1}, "button"), [quit](hb::GameObject&) { quit(); });
  hb::kit::FillLabel(ok, "Text", "OK", 56);
  canvas.AddComponent<BackKey>().handlers.push_back([quit] {
    quit();
    return true;
  });
}

}  // namespace hb::scenes
