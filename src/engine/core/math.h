#pragma once

// Vector maths for the whole game: GLM types with the game's frame.
//
// The frame: y is up; an object's local axes are right (+x), up (+y) and forward (+z). With the
// usual cross product, up x forward = right. Rotations follow the right-hand rule of GLM's
// quaternions: a positive turn about up swings forward towards right, about right swings forward
// towards down, about forward swings right towards up.
#define GLM_FORCE_XYZW_ONLY
#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace engine {

using glm::mat3;
using glm::mat4;
using glm::quat;
using glm::vec2;
using glm::vec3;
using glm::vec4;

inline constexpr vec3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr vec3 kRight{1.0f, 0.0f, 0.0f};
inline constexpr vec3 kForward{0.0f, 0.0f, 1.0f};
inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;

// An RGBA colour with components in [0, 1].
struct Color {
  float r = 0, g = 0, b = 0, a = 1;
  constexpr Color() = default;
  constexpr Color(float red, float green, float blue, float alpha = 1.0f)
      : r(red), g(green), b(blue), a(alpha) {}
  vec4 ToVec4() const { return {r, g, b, a}; }
  friend bool operator==(const Color&, const Color&) = default;
};

inline float Clamp01(float v) {
  return std::clamp(v, 0.0f, 1.0f);
}

// Linear interpolation with the factor clamped to [0, 1].
inline float Lerp(float a, float b, float t) {
  return a + (b - a) * Clamp01(t);
}
inline vec3 Lerp(const vec3& a, const vec3& b, float t) {
  return a + (b - a) * Clamp01(t);
}
inline Color Lerp(const Color& a, const Color& b, float t) {
  t = Clamp01(t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

// Smooth-step from a to b at t: t clamped to [0, 1], s = t^2 (3 - 2t).
inline float SmoothStep(float a, float b, float t) {
  t = Clamp01(t);
  const float s = t * t * (3.0f - 2.0f * t);
  return a + (b - a) * s;
}

// Unit vector along v; a vector of length 0.00001 or less yields the zero vector.
inline vec3 SafeNormalize(const vec3& v) {
  const float len = glm::length(v);
  return len > 1e-5f ? v / len : vec3(0.0f);
}

// The rotation from Euler angles in degrees, applied about z, then x, then y (world axes), so that
// yaw (y) is outermost.
inline quat EulerDegrees(const vec3& degrees) {
  const quat qx = glm::angleAxis(degrees.x * kDegToRad, kRight);
  const quat qy = glm::angleAxis(degrees.y * kDegToRad, kUp);
  const quat qz = glm::angleAxis(degrees.z * kDegToRad, kForward);
  return qy * qx * qz;
}

// Euler angles in degrees, each in [0, 360), such that EulerDegrees(result) == q.
vec3 ToEulerDegrees(const quat& q);

// The rotation whose forward axis points along `forward` and whose up axis is as close to `up` as
// possible. A zero `forward` gives the identity; `forward` parallel to `up` picks a stable up.
quat LookRotation(const vec3& forward, const vec3& up = kUp);

// Spherical interpolation along the shorter arc, factor clamped to [0, 1].
inline quat Slerp(const quat& a, const quat& b, float t) {
  return glm::slerp(a, b, Clamp01(t));
}

}  // namespace engine
