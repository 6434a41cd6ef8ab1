// Small value types for positions, rotations and colours. Angles are in degrees, as authored.
//
//   Vec2, Vec3         plain vectors with the usual operators
//   Quaternion         rotation; FromEuler applies Z, then X, then Y (the engine's Euler order)
//   Color              RGBA in 0..1
#pragma once

#include <cmath>

namespace hb {

// Equality here, in Vec3 and in Color is exact for each component, with no tolerance for rounding.
struct Vec2 {
  float x = 0, y = 0;
  friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
  friend bool operator==(Vec2 a, Vec2 b) = default;
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
  friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  friend Vec3 operator*(float s, Vec3 a) { return a * s; }
  friend Vec3& operator+=(Vec3& a, Vec3 b) { return a = a + b; }
  friend Vec3& operator-=(Vec3& a, Vec3 b) { return a = a - b; }
  friend bool operator==(Vec3 a, Vec3 b) = default;
  static Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  static Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
  float Length() const { return std::sqrt(Dot(*this, *this)); }
};

struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;

  static Quaternion Identity() { return {}; }
  // The axis must have length 1, or the result is not a unit quaternion. 90 degrees about y has a
  // half angle of 45 and gives about (0, 0.707, 0, 0.707).
  static Quaternion AngleAxis(float degrees, Vec3 axis) {
    float half = degrees * 0.5f * kDegToRad;
    float s = std::sin(half);
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
  }
  static Quaternion FromEuler(Vec3 degrees) {
    return AngleAxis(degrees.y, {0, 1, 0}) * AngleAxis(degrees.x, {1, 0, 0}) * AngleAxis(degrees.z, {0, 0, 1});
  }
  // The product a * b turns by b first and then by a, so FromEuler's factors read from right to
  // left.
  friend Quaternion operator*(Quaternion a, Quaternion b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
  }
  // Rotates v without building a matrix; q must be a unit quaternion. For 90 degrees about y and v
  // = (0, 0, 1), t is about (1.414, 0, 0), t * q.w adds (1, 0, 0) and the last cross product adds
  // (0, 0, -1), which leaves (1, 0, 0).
  friend Vec3 operator*(Quaternion q, Vec3 v) {
    Vec3 u{q.x, q.y, q.z};
    Vec3 t = Vec3::Cross(u, v) * 2.0f;
    return v + t * q.w + Vec3::Cross(u, t);
  }
  // Negating the vector part undoes the rotation only at unit length, as nothing is divided by the
  // squared length.
  Quaternion Inverse() const { return {-x, -y, -z, w}; }

  static constexpr float kDegToRad = 3.14159265358979f / 180.0f;
};

// Defaults to opaque white, which changes nothing when multiplied in as a tint.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(Color a, Color b) = default;
};

}  // namespace hb
