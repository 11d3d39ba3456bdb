/*
 * Takes the main camera's transform as target on first activation and turns towards it each frame.
 */
#include "ui/look_at_camera.h"

#include "engine/render/camera.h"

void LookAtCamera::OnFirstActivated() {
  if (engine::Camera* camera = engine::Camera::main()) target = &camera->transform();
}

void LookAtCamera::OnFrame() {
  if (const engine::Transform* goal = target.get()) transform().LookAt(goal->position());
}
