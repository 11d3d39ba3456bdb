/*
 * Takes the main camera's transform as target on first activation and follows it with
 * LookAtTransform2D's turn about the vertical.
 */
#include "ui/look_at_camera_2d.h"

#include "engine/render/camera.h"
#include "ui/look_at_transform_2d.h"

void LookAtCamera2D::OnFirstActivated() {
  if (engine::Camera* camera = engine::Camera::main()) target = &camera->transform();
}

void LookAtCamera2D::OnFrame() {
  if (const engine::Transform* goal = target.get()) {
    LookAtTransform2D::TurnTowards(transform(), *goal);
  }
}
