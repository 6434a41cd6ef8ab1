#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/scene/Engine.h"

namespace hb {

Vec2 Canvas::ScreenSize() {
  Engine* engine = Engine::CurrentOrNull();
  return engine != nullptr ? engine->Input().ScreenSize() : Vec2{1080, 1920};
}

float Canvas::ScaleFactor() const {
  Vec2 screen = ScreenSize();
  if (reference_.x <= 0 || reference_.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
  // Blend on a log scale, so that half-way between "match width" and "match height" is the
  // geometric mean of the two scales.
  float logWidth = std::log2(screen.x / reference_.x);
  float logHeight = std::log2(screen.y / reference_.y);
  return std::exp2(logWidth + (logHeight - logWidth) * match_);
}

Vec2 Canvas::Size() const {
  Vec2 screen = ScreenSize();
  float k = ScaleFactor();
  return {screen.x / k, screen.y / k};
}

}  // namespace hb
