/*
 * Draws one speed per axis on first activation, then turns by speed times frame time, so the rate
 * does not depend on the frame rate.
 */
#include "map/map_camera_random_rotate.h"

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

void MapCameraRandomRotate::OnFirstActivated() {
  const float a = engine::Random::Value();
  const float b = engine::Random::Value();
  const float c = engine::Random::Value();
  speed = {10.0f * a, 5.0f * b, 15.0f * c};
}

void MapCameraRandomRotate::OnFrame() {
  transform().Rotate(speed * engine::Time::deltaTime());
}
