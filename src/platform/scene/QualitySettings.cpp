/*
 * Starts with four quality levels, from the cheapest to the richest, and keeps the index of the
 * one in use; a level's place in the list is its index.
 */
#include "platform/scene/QualitySettings.h"

#include <algorithm>

#include "platform/scene/Engine.h"

namespace hb {

QualitySettings::QualitySettings()
    : levels_{
          {.name = "Low",
           .particleDensity = 0.25f,
           .sceneryDensity = 0.25f,
           .faceShading = false,
           .skyGradient = false},
          {.name = "Medium", .particleDensity = 0.5f, .sceneryDensity = 0.5f},
          {.name = "High", .particleDensity = 1, .sceneryDensity = 0.75f, .msaaSamples = 4, .bloom = true},
          {.name = "Ultra", .particleDensity = 1, .sceneryDensity = 1, .msaaSamples = 4, .bloom = true},
      } {}

QualitySettings& QualitySettings::Active() { return Engine::Current().Facility<QualitySettings>(); }

std::vector<std::string> QualitySettings::Names() const {
  std::vector<std::string> names;
  for (const QualityLevel& level : levels_) names.push_back(level.name);
  return names;
}

// Out-of-range requests go to the nearest level: with four levels, 9 selects 3 and -1 selects 0.
// The result is the index really taken.
int QualitySettings::SetQualityLevel(int index) {
  current_ = std::clamp(index, 0, static_cast<int>(levels_.size()) - 1);
  return current_;
}

}  // namespace hb
