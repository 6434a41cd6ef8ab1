// A keyframed float curve: straight lines between keys, held flat before the first key and after
// the last. Clips bind curves to transform and colour properties.
//
//   AnimationCurve curve{{0, 0}, {0.5f, 2}, {1, 0}};   // keys (time, value), sorted on construction
//   curve.Evaluate(0.25f) == 1
#pragma once

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace hb {

struct Keyframe {
  float time = 0;
  float value = 0;
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  AnimationCurve(std::initializer_list<Keyframe> keys) : keys_(keys) { Sort(); }
  explicit AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) { Sort(); }

  static AnimationCurve Linear(float t0, float v0, float t1, float v1) { return {{t0, v0}, {t1, v1}}; }
  static AnimationCurve Constant(float value) { return {{0, value}}; }

  void AddKey(Keyframe key) {
    keys_.push_back(key);
    Sort();
  }
  const std::vector<Keyframe>& Keys() const { return keys_; }
  bool Empty() const { return keys_.empty(); }

  float Evaluate(float time) const {
    if (keys_.empty()) return 0;
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    auto next =
        std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    float span = b.time - a.time;
    return span > 0 ? a.value + (b.value - a.value) * ((time - a.time) / span) : b.value;
  }

 private:
  void Sort() {
    std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
  }
  std::vector<Keyframe> keys_;
};

}  // namespace hb
