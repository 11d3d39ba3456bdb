/*
 * Computes the plane's position and attitude afresh from game time each frame, so no error builds
 * up.
 */
#include "ui/menu_flyby.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/core/transform.h"

using namespace engine;

void MenuFlyby::Place() {
  const float a = phase + Time::gameTime() * speed;
  const quat turn = glm::angleAxis(heading, kUp);
  // The height runs at twice the angle: two rises and two dips of 3 units per loop.
  const vec3 p =
      centre + turn * vec3(std::cos(a) * radii.x, std::sin(a * 2.0f) * 3.0f, std::sin(a) * radii.y);
  // The derivative of the position by the angle, hence 3 * 2 = 6 for the height.
  const vec3 ahead = SafeNormalize(
      turn * vec3(-std::sin(a) * radii.x, std::cos(a * 2.0f) * 6.0f, std::cos(a) * radii.y));
  // Counter-clockwise seen from above: the left wing dips into the turn.
  transform().SetPositionAndRotation(p, LookRotation(ahead) * EulerDegrees({0, 0, 22.0f}));
}
