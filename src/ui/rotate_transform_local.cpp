/*
 * Scales the per-second rotation by the frame's game time.
 */
#include "ui/rotate_transform_local.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"

void RotateTransformLocal::OnFrame() {
  transform().Rotate(rotation * engine::Time::deltaTime(), engine::Space::Self);
}
