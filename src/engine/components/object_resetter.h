#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

// Puts its object back where it was when first activated. A reset restores the recorded world
// position and rotation, stops the object's rigid body (linear and angular velocity zero), and
// calls Reset on every component of the object, so that each can return to its starting state.
class ObjectResetter : public Component {
 public:
  // Resets after `delaySeconds` of game time (0: later in this frame). Each call schedules its
  // own reset; destroying the resetter cancels them.
  void DelayedReset(float delaySeconds);

  bool hasRecordedPose() const { return _recorded; }
  const vec3& originalPosition() const { return _originalPosition; }
  const quat& originalRotation() const { return _originalRotation; }

 protected:
  void OnFirstActivated() override;

 private:
  void ResetNow();

  vec3 _originalPosition{0.0f};
  quat _originalRotation{1.0f, 0.0f, 0.0f, 0.0f};
  bool _recorded = false;
};

}  // namespace engine
