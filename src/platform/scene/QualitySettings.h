// Named rendering-quality levels and the current one, per engine. The renderer reads the current
// level's values each frame; the game and the developer console change the level by index.
//
//   QualitySettings::Active().SetQualityLevel(2)       on the current engine
//   QualitySettings::Active().Current().particleDensity
//
// Levels, lowest first (index: name, particles, scenery, lighting, multisampling, bloom, sky):
//   0 "Low"     0.25  0.25  flat  none  off  flat
//   1 "Medium"  0.5   0.5   lit   none  off  graded
//   2 "High"    1     0.75  lit   4x    on   graded  (the default)
//   3 "Ultra"   1     1     lit   4x    on   graded
//
// Apart from the level, reduced flashing (an accessibility choice) holds at every level: the
// renderer draws no bloom, and effects that would flash ask for it and stay out.
#pragma once

#include <string>
#include <vector>

namespace hb {

struct QualityLevel {
  std::string name;
  float particleDensity = 1;  // share of particles a particle system shows (0..1)
  float sceneryDensity = 1;   // share of decorative, non-gameplay objects drawn (0..1)
  bool faceShading = true;    // per-pixel lighting of box faces; flat colours when off
  int msaaSamples = 0;        // multisampled anti-aliasing (0: none)
  bool bloom = false;         // a light glow around the world's brightest parts
  bool skyGradient = true;    // a camera's sky graded to the zenith and its ground fading with
                              // distance; off, each is one flat colour (no pass over the screen)
};

class QualitySettings {
 public:
  QualitySettings();

  // The settings of the current engine (made on first use).
  static QualitySettings& Active();

  const std::vector<QualityLevel>& Levels() const { return levels_; }
  std::vector<std::string> Names() const;
  int GetQualityLevel() const { return current_; }
  // Out-of-range indices are clamped to the nearest level, so "the highest" is always reachable
  // by asking for a large number; the level actually set is returned.
  int SetQualityLevel(int index);
  const QualityLevel& Current() const { return levels_[static_cast<size_t>(current_)]; }
  bool ReduceFlashing() const { return reduceFlashing_; }
  void SetReduceFlashing(bool on) { reduceFlashing_ = on; }
  // Whether the frame gets its glow: the level has bloom and flashing is not reduced.
  bool Bloom() const { return Current().bloom && !reduceFlashing_; }

  static constexpr int DefaultLevel = 2;

 private:
  std::vector<QualityLevel> levels_;
  int current_ = DefaultLevel;
  bool reduceFlashing_ = false;
};

}  // namespace hb
