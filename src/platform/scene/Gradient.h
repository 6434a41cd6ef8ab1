// A colour gradient over 0..1: colour keys and alpha keys, each interpolated in straight lines
// and held flat outside their first and last key. With no keys it is opaque white.
//
//   Gradient g;
//   g.SetKeys({{red, 0}, {blue, 1}}, {{1, 0}, {0, 1}});
//   g.Evaluate(0.5f)   // purple at half alpha
#pragma once

#include <algorithm>
#include <vector>

#include "platform/scene/Math.h"

namespace hb {

struct GradientColorKey {
  Color color;
  float time = 0;
};

struct GradientAlphaKey {
  float alpha = 1;
  float time = 0;
};

class Gradient {
 public:
  void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    colorKeys_ = std::move(colorKeys);
    alphaKeys_ = std::move(alphaKeys);
    std::stable_sort(colorKeys_.begin(), colorKeys_.end(), [](auto& a, auto& b) { return a.time < b.time; });
    std::stable_sort(alphaKeys_.begin(), alphaKeys_.end(), [](auto& a, auto& b) { return a.time < b.time; });
  }
  const std::vector<GradientColorKey>& ColorKeys() const { return colorKeys_; }
  const std::vector<GradientAlphaKey>& AlphaKeys() const { return alphaKeys_; }

  Color Evaluate(float t) const {
    Color c{1, 1, 1, 1};
    if (!colorKeys_.empty()) {
      auto at = Find(colorKeys_, t);
      c = Lerp(colorKeys_[at.first].color, colorKeys_[at.second].color, at.mix);
    }
    c.a = 1;
    if (!alphaKeys_.empty()) {
      auto at = Find(alphaKeys_, t);
      c.a = alphaKeys_[at.first].alpha + (alphaKeys_[at.second].alpha - alphaKeys_[at.first].alpha) * at.mix;
    }
    return c;
  }

 private:
  struct Span {
    std::size_t first, second;
    float mix;
  };
  template <typename Key>
  static Span Find(const std::vector<Key>& keys, float t) {
    if (t <= keys.front().time) return {0, 0, 0};
    for (std::size_t i = 1; i < keys.size(); ++i)
      if (t <= keys[i].time) {
        float span = keys[i].time - keys[i - 1].time;
        return {i - 1, i, span > 0 ? (t - keys[i - 1].time) / span : 1.0f};
      }
    return {keys.size() - 1, keys.size() - 1, 0};
  }
  static Color Lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
  }

  std::vector<GradientColorKey> colorKeys_;
  std::vector<GradientAlphaKey> alphaKeys_;
};

}  // namespace hb
