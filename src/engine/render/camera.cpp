/*
 * Selects cameras among the live ones and turns a camera's transform and lens settings into view
 * and projection matrices. WorldToScreenPoint sends a point through both, so it agrees with what
 * those matrices draw.
 */
#include "engine/render/camera.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/core/transform.h"

namespace engine {

Camera* Camera::main() {
  for (Camera* camera : FindAll<Camera>()) {
    if (camera->enabled() && camera->sceneObject().CompareTag(kMainCameraTag)) return camera;
  }
  return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> cameras = FindAll<Camera>();
  cameras.erase(
      std::remove_if(cameras.begin(), cameras.end(), [](Camera* c) { return !c->enabled(); }),
      cameras.end());
  // A stable sort keeps cameras of equal depth in the order FindAll gave them.
  std::stable_sort(cameras.begin(), cameras.end(),
                   [](Camera* a, Camera* b) { return a->depth < b->depth; });
  return cameras;
}

mat4 Camera::viewMatrix() const {
  const Transform& t = transform();
  const mat4 world = glm::translate(mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
  // GL's eye space looks along -z; ours along +z. Mirroring z keeps +x on the right.
  return glm::scale(mat4(1.0f), vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(world);
}

mat4 Camera::projectionMatrix() const {
  const float nearPlane = std::max(nearClipPlane, 0.0001f);
  // The far plane is kept beyond the near one, since the projection divides by their difference.
  const float farPlane = std::max(farClipPlane, nearPlane + 0.001f);
  return glm::perspective(std::clamp(fieldOfView, 0.1f, 179.0f) * kDegToRad,
                          std::max(aspect(), 0.0001f), nearPlane, farPlane);
}

vec3 Camera::WorldToScreenPoint(const vec3& world, vec2 screenSize) const {
  const vec4 eye = viewMatrix() * vec4(world, 1.0f);
  const vec4 clip = projectionMatrix() * eye;
  // A point level with the camera has w near 0, which would make the division blow up. Points
  // behind keep a negative w and come out mirrored, so callers should check that z is positive.
  const float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
  const vec2 ndc(clip.x / w, clip.y / w);
  return {(ndc.x * 0.5f + 0.5f) * screenSize.x, (ndc.y * 0.5f + 0.5f) * screenSize.y, -eye.z};
}

}  // namespace engine
