// The light of the world, in one place for the shaders and for whoever needs to know what colour
// a lit surface comes out (tests predicting a pixel): one sun, ambient light, a rim light on the
// upright faces turned away from the eye (so dark boxes still read against a dark track), and fog that
// fades distant surfaces into the backdrop, the camera's background colour.
#pragma once

#include <algorithm>
#include <cmath>

#include "platform/scene/Math.h"

namespace hb {

struct WorldLighting {
  // Light travels along this direction (down, forwards and a little to the left): tops are
  // brightest, the faces towards the camera a little darker, the sides darker still.
  static constexpr Vec3 kSunDirection{0.35f, -0.85f, 0.4f};
  static constexpr Vec3 kSunColor{0.62f, 0.6f, 0.56f};
  static constexpr Vec3 kAmbient{0.42f, 0.44f, 0.5f};
  static constexpr Vec3 kRimColor{0.35f, 0.42f, 0.6f};
  static constexpr float kRimPower = 3;
  static constexpr float kFogStart = 35;  // distance from the eye, world units
  static constexpr float kFogEnd = 190;
  static constexpr float kFogMax = 0.85f;

  static Vec3 ToSun() {
    Vec3 d = -kSunDirection;
    return d * (1.0f / d.Length());
  }

  // The colour of a surface of `base` colour facing `normal` (unit), seen from `toEye` (unit) at
  // `distance`, with `fog` the backdrop; `shading` off gives the flat colour (fog still applies).
  static Color Shade(Color base, Vec3 normal, Vec3 toEye, float distance, Color fog, bool shading = true) {
    float r = base.r, g = base.g, b = base.b;
    if (shading) {
      float sun = std::max(0.0f, Vec3::Dot(normal, ToSun()));
      float rim = std::pow(1 - std::max(0.0f, Vec3::Dot(normal, toEye)), kRimPower) * (1 - std::abs(normal.y));
      r = r * (kAmbient.x + kSunColor.x * sun) + kRimColor.x * rim;
      g = g * (kAmbient.y + kSunColor.y * sun) + kRimColor.y * rim;
      b = b * (kAmbient.z + kSunColor.z * sun) + kRimColor.z * rim;
    }
    float f = Fog(distance);
    return {r + (fog.r - r) * f, g + (fog.g - g) * f, b + (fog.b - b) * f, base.a};
  }
  static float Fog(float distance) {
    return std::clamp((distance - kFogStart) / (kFogEnd - kFogStart), 0.0f, 1.0f) * kFogMax;
  }
};

}  // namespace hb
