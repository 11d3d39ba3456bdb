#include "engine/components/follow_camera_rig.h"

#include <cmath>

#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {

namespace {
// The fraction of the remaining distance an exponential approach at `speed` closes in `dt`.
float Approach(float speed, float dt) {
  if (speed <= 0.0f) return 0.0f;
  return 1.0f - std::exp(-speed * dt);
}
}  // namespace

void FollowCameraRig::OnFirstActivated() {
  _rollUp = transform().up();
  if (Transform* followed = FindTarget()) {
    _lastHeading = TargetHeading(*followed, Rigidbody::RenderPose(*followed).rotation);
  }
  if (Transform* camera = collisionCamera.get()) {
    _cameraLocal = camera->localPosition();
    _cameraLocalRotation = camera->localRotation();
  }
}

void FollowCameraRig::OnFrame() {
  if (!updateInPhysicsStep) FollowTarget(Time::deltaTime());
}

void FollowCameraRig::OnPhysicsStep() {
  if (updateInPhysicsStep) FollowTarget(Time::deltaTime());
}

Transform* FollowCameraRig::FindTarget() {
  if (Transform* followed = target.get()) return followed;
  if (targetTag.empty()) return nullptr;
  const std::vector<SceneObject*> tagged = sceneObject().scene().FindObjectsWithTag(targetTag);
  if (tagged.empty()) return nullptr;
  target = &tagged.front()->transform();
  return target.get();
}

vec3 FollowCameraRig::TargetHeading(const Transform& followed, const quat& rotation) const {
  vec3 heading = rotation * kForward;
  if (followVelocity) {
    if (const Rigidbody* body = followed.sceneObject().GetComponent<Rigidbody>()) {
      const vec3 velocity = body->velocity();
      if (glm::length(velocity) > targetVelocityLowerLimit) heading = SafeNormalize(velocity);
    }
  }
  if (!followTilt) heading.y = 0.0f;
  return SafeNormalize(heading);
}

void FollowCameraRig::FollowTarget(float dt) {
  if (dt <= 0.0f) return;
  Transform* followed = FindTarget();
  if (followed == nullptr) return;
  Transform& rig = transform();
  // Where the target is drawn: a body drawn between its physics steps is followed there, so that
  // the camera moves as smoothly as what it looks at.
  const Rigidbody::Pose drawn = Rigidbody::RenderPose(*followed);

  rig.SetPosition(Lerp(rig.position(), drawn.position, Approach(moveSpeed, dt)));

  vec3 heading = TargetHeading(*followed, drawn.rotation);
  if (glm::length(heading) < 0.5f)
    heading = SafeNormalize(vec3(rig.forward().x, 0.0f, rig.forward().z));
  if (glm::length(heading) < 0.5f) return;  // looking straight up or down with no tilt: hold

  // How fast the target's heading swings, about the vertical only: a roll or pitch alone is no
  // reason to stop turning.
  const vec3 flat = SafeNormalize(vec3(heading.x, 0.0f, heading.z));
  const vec3 lastFlat = SafeNormalize(vec3(_lastHeading.x, 0.0f, _lastHeading.z));
  _lastHeading = heading;
  float spinRate = 0.0f;
  if (glm::length(flat) > 0.5f && glm::length(lastFlat) > 0.5f) {
    const float cosAngle = std::clamp(glm::dot(flat, lastFlat), -1.0f, 1.0f);
    spinRate = std::acos(cosAngle) * kRadToDeg / dt;
  }
  const float wanted = spinRate > spinTurnLimit ? 0.0f : 1.0f;
  const float ease = smoothTurnTime > 0.0f ? dt / smoothTurnTime : 1.0f;
  _turnFactor += std::clamp(wanted - _turnFactor, -ease, ease);

  const vec3 targetUp = followTilt ? drawn.rotation * kUp : kUp;
  if (rollSpeed > 0.0f) {
    const vec3 up = SafeNormalize(Lerp(_rollUp, targetUp, Approach(rollSpeed, dt)));
    if (glm::length(up) > 0.5f) _rollUp = up;
  } else {
    _rollUp = kUp;
  }

  const quat desired = LookRotation(heading, _rollUp);
  rig.SetRotation(Slerp(rig.rotation(), desired, Approach(turnSpeed * _turnFactor, dt)));
  KeepCameraOut(*followed, drawn.position, dt);
}

float FollowCameraRig::ClearDistance(const vec3& origin, const vec3& direction, float wanted,
                                     const Rigidbody* own) const {
  RaycastHit hit;
  if (Physics::SphereCast(origin, collisionRadius, direction, &hit, wanted, collisionLayers,
                          TriggerQuery::Ignore, own)) {
    return std::max(hit.distance - 0.05f, 0.0f);
  }
  return wanted;
}

void FollowCameraRig::KeepCameraOut(const Transform& followed, const vec3& origin, float dt) {
  Transform* camera = collisionCamera.get();
  if (camera == nullptr) return;
  camera->SetLocalPosition(_cameraLocal);
  camera->SetLocalRotation(_cameraLocalRotation);
  const vec3 offset = camera->position() - origin;
  const float wanted = glm::length(offset);
  if (wanted < 1e-3f) return;
  vec3 direction = offset / wanted;
  const Rigidbody* body = followed.sceneObject().GetComponentInParent<Rigidbody>();
  float allowed = ClearDistance(origin, direction, wanted, body);

  // Under a third of the way out the lens is at the target's own body: it looks on from above
  // instead, behind the target as before and at least as high as the rig's own offset puts it
  // in level flight. That view is kept until the camera's own side has half the way clear
  // again, so that a target rocking on the ground does not swap the views frame by frame.
  bool fromAbove = false;
  if (allowed < wanted * (_cameraFromAbove ? 0.5f : 0.33f)) {
    const vec3 rigOffset = glm::inverse(transform().rotation()) * offset;
    const float lift = std::max(std::abs(direction.y), std::abs(rigOffset.y) / wanted);
    const vec3 flat = SafeNormalize(vec3(direction.x, 0.0f, direction.z));
    const vec3 above =
        SafeNormalize(flat * std::sqrt(std::max(1.0f - lift * lift, 0.0f)) + kUp * lift);
    const float aboveAllowed = ClearDistance(origin, above, wanted, body);
    if (aboveAllowed > allowed) {
      direction = above;
      allowed = aboveAllowed;
      fromAbove = true;
    }
  }
  const bool swapped = fromAbove != _cameraFromAbove;
  _cameraFromAbove = fromAbove;

  // A swap of views is a cut; otherwise the camera comes in at once and eases back out.
  if (_cameraPull < 0.0f || swapped || allowed <= _cameraPull) {
    _cameraPull = allowed;
  } else {
    _cameraPull += (allowed - _cameraPull) * Approach(moveSpeed, dt);
    if (allowed - _cameraPull < 0.01f) _cameraPull = allowed;
  }
  if (_cameraPull < wanted || _cameraFromAbove)
    camera->SetPosition(origin + direction * _cameraPull);
  if (_cameraFromAbove) {
    camera->SetRotation(LookRotation(origin - camera->position(), transform().up()));
  }
}

void FollowCameraRig::SnapToTarget() {
  Transform* followed = FindTarget();
  if (followed == nullptr) return;
  const Rigidbody::Pose drawn = Rigidbody::RenderPose(*followed);
  vec3 heading = TargetHeading(*followed, drawn.rotation);
  if (glm::length(heading) < 0.5f) heading = kForward;
  _rollUp = kUp;
  _lastHeading = heading;
  _turnFactor = 1.0f;
  transform().SetPositionAndRotation(drawn.position, LookRotation(heading, kUp));
  _cameraPull = -1.0f;
  _cameraFromAbove = false;
}

}  // namespace engine
