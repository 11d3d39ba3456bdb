#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace engine {

// A camera rig that follows a target from behind, where the target is drawn (an interpolating
// rigid body between its physics steps: see Rigidbody::RenderPose). The rig object itself moves to
// the target's position and turns towards the target's heading; the camera sits on a child (a
// pivot, offset behind and above), so the view swings around the target as the rig turns.
//
// Both moves are exponential approaches in game time (frame-rate independent, and standing still
// when time is stopped): each second the rig closes the fraction 1 - e^-speed of what is left.
// A turn speed of 0 freezes the rig's rotation while it still follows the position, which is how
// a level holds the camera still behind a menu. When the target spins faster than
// `spinTurnLimit` (a loop, a tumble after a crash) the rig stops turning until it calms down, so
// the camera does not whip round.
class FollowCameraRig : public Component {
 public:
  // What to follow. When unset (or destroyed) the rig looks for an object tagged `targetTag`.
  Ref<Transform> target;
  std::string targetTag = "Player";

  // Speed of the position approach, per second.
  float moveSpeed = 3.0f;
  // Speed of the turn towards the target's heading, per second.
  float turnSpeed = 1.0f;
  // Speed at which the rig's up follows the target's bank, per second (0: stay upright).
  float rollSpeed = 0.2f;
  // Follow the target's pitch as well; when false the rig keeps level and only turns about up.
  bool followTilt = true;
  // Take the heading from the target's rigid body velocity when it moves faster than
  // `targetVelocityLowerLimit` (metres per second), rather than from where its nose points.
  bool followVelocity = false;
  float targetVelocityLowerLimit = 4.0f;
  // Heading change of the target, in degrees per second, above which the rig stops turning.
  float spinTurnLimit = 90.0f;
  // Seconds over which turning eases off and back in around a spin.
  float smoothTurnTime = 0.2f;
  // Follow in the physics step (the target's simulated pose) rather than every frame (where it is
  // drawn). Only for a body drawn where its steps leave it (no interpolation), whose picture
  // moves in steps anyway: an interpolating body is followed smoothly every frame.
  bool updateInPhysicsStep = false;

  // A camera below the rig (usually on the pivot) kept out of the world: each follow, a sphere
  // of `collisionRadius` is swept from the target to where the camera would be, and the camera
  // comes in along that line to where the sphere first touches a solid collider (triggers and
  // the target's own body do not count). It comes in at once and eases back out at `moveSpeed`,
  // so pulling up at lift-off, flying low or turning beside a rock never puts the lens inside
  // the deck, the ground or an obstacle. Where that line is blocked so close that the lens would
  // sit in the target itself (a plane on its back on the ground, with the rig rolled after it:
  // the camera's side faces the ground), the camera looks down at the target from behind and
  // above instead. Unset: the camera stays where the rig puts it.
  Ref<Transform> collisionCamera;
  // At least the distance from the lens to the corners of its near plane.
  float collisionRadius = 0.5f;
  uint32_t collisionLayers = 0xFFFFFFFFu;  // every layer

  // Places the rig on the target at once, facing its heading (scene start, after a reset).
  void SnapToTarget();

 protected:
  void OnFirstActivated() override;
  void OnFrame() override;
  void OnPhysicsStep() override;

 private:
  Transform* FindTarget();
  // Where the target's nose (or its body's velocity) points, given the rotation it is drawn at.
  vec3 TargetHeading(const Transform& followed, const quat& rotation) const;
  void FollowTarget(float dt);
  // `origin`: where the target is drawn.
  void KeepCameraOut(const Transform& followed, const vec3& origin, float dt);
  // How far from `origin` along `direction` (up to `wanted`) the lens is clear of the world.
  float ClearDistance(const vec3& origin, const vec3& direction, float wanted,
                      const Rigidbody* own) const;

  vec3 _rollUp = kUp;
  vec3 _lastHeading{0.0f};
  float _turnFactor = 1.0f;
  vec3 _cameraLocal{0.0f};  // where the camera sits on its parent when nothing is in the way
  quat _cameraLocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
  bool _cameraFromAbove = false;  // looking down at the target, its own side blocked
  float _cameraPull = -1.0f;  // distance from the target the camera is let out to; -1: all the way
};

}  // namespace engine
