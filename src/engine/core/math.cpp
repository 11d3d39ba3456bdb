#include "engine/core/math.h"

namespace engine {

vec3 ToEulerDegrees(const quat& q) {
  // R = Ry * Rx * Rz; read x from the (1,2) entry, then y and z from the entries beside it.
  const mat3 m = glm::mat3_cast(glm::normalize(q));
  // GLM is column-major: m[col][row].
  const float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
  float x = std::asin(sinX);
  float y = 0.0f;
  float z = 0.0f;
  if (std::abs(sinX) < 0.99999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: fold z into y.
    y = std::atan2(-m[0][2], m[0][0]);
  }
  auto wrap = [](float radians) {
    float d = radians * kRadToDeg;
    d = std::fmod(d, 360.0f);
    if (d < 0.0f) d += 360.0f;
    if (d >= 360.0f) d -= 360.0f;
    return d;
  };
  return {wrap(x), wrap(y), wrap(z)};
}

quat LookRotation(const vec3& forward, const vec3& up) {
  const vec3 f = SafeNormalize(forward);
  if (f == vec3(0.0f)) return quat(1, 0, 0, 0);
  vec3 r = glm::cross(up, f);
  if (glm::dot(r, r) < 1e-10f) {
    // Forward along up: any right perpendicular to forward will do; keep it deterministic.
    r = glm::cross(std::abs(f.z) < 0.9f ? kForward : kRight, f);
    if (std::abs(f.z) >= 0.9f) r = -r;
  }
  r = glm::normalize(r);
  const vec3 u = glm::cross(f, r);
  mat3 m;
  m[0] = r;
  m[1] = u;
  m[2] = f;
  return glm::normalize(glm::quat_cast(m));
}

}  // namespace engine
