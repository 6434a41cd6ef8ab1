// A camera: perspective (vertical field of view in degrees) or orthographic (half the view
// height in world units), clip planes and the clear colour. It looks down its object's +z; the
// window renderer draws from Camera::Main(). With a sky colour, what no surface covers shows a
// sky: the background colour at the horizon, turning to the sky colour overhead; the background
// colour is also what distant surfaces fade into. With a ground, what no surface covers below the
// horizon is an endless plain at that height, fading into the horizon with distance.
#pragma once

#include <optional>

#include "platform/scene/Component.h"
#include "platform/scene/Math.h"

namespace hb {

class Camera : public Component {
 public:
  bool Orthographic() const { return orthographic_; }
  void SetOrthographic(bool on) { orthographic_ = on; }
  float FieldOfView() const { return fieldOfView_; }
  void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
  float OrthographicSize() const { return orthographicSize_; }
  void SetOrthographicSize(float halfHeight) { orthographicSize_ = halfHeight; }
  float NearClipPlane() const { return near_; }
  void SetNearClipPlane(float distance) { near_ = distance; }
  float FarClipPlane() const { return far_; }
  void SetFarClipPlane(float distance) { far_ = distance; }
  Color BackgroundColor() const { return background_; }
  void SetBackgroundColor(Color color) { background_ = color; }
  const std::optional<Color>& SkyColor() const { return sky_; }
  void SetSkyColor(std::optional<Color> zenith) { sky_ = zenith; }
  const std::optional<Color>& GroundColor() const { return ground_; }
  float GroundHeight() const { return groundHeight_; }
  void SetGround(std::optional<Color> color, float height = 0) {
    ground_ = color;
    groundHeight_ = height;
  }

  // A world point on a screen of `screenSize` pixels (origin bottom-left); z is the distance in
  // front of the camera (negative behind it).
  Vec3 WorldToScreenPoint(Vec3 world, Vec2 screenSize) const;

  // The first active camera tagged "MainCamera", else the first active camera; null when none.
  static Camera* Main();

 private:
  bool orthographic_ = false;
  float fieldOfView_ = 60;
  float orthographicSize_ = 5;
  float near_ = 0.3f;
  float far_ = 1000;
  Color background_{0.19f, 0.3f, 0.47f, 1};
  std::optional<Color> sky_;
  std::optional<Color> ground_;
  float groundHeight_ = 0;
};

}  // namespace hb
