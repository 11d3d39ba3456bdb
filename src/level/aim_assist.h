#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

class AirplaneUserControl;
class PickupSphere;

// Helps a new player onto the pickups, while the stored AIM_ASSIST option is on (the default):
// when a pickup the level still needs lies inside a cone ahead of the nose and within a short
// range, it nudges the pilot input's wanted bank and pitch towards it (yielding to the stick the
// further the player pushes it), and the pickups' collect volumes are a little larger.
//
// Switched off, it sets no nudge and leaves the collect volumes at their own size: the plane
// flies exactly on the player's stick and the flight model alone.
//
// Sits on the airplane beside its AirplaneUserControl; works in the physics step.
class AimAssist : public engine::Component {
 public:
  // Half-angle of the cone ahead of the nose, degrees, and its range in world units.
  float coneDegrees = 22.0f;
  float range = 140.0f;
  // The most bank and pitch the nudge asks for, degrees.
  float maxBankDegrees = 25.0f;
  float maxPitchDegrees = 12.0f;
  // The pickups' trigger radius (local, before their scale) without and with the assist.
  float collectRadius = 0.6f;
  float assistedCollectRadius = 0.8f;

  // The needed pickup the assist helps towards from a plane at `position` heading `forward`, or
  // nullptr; the one nearest the nose's line inside the cone and range.
  PickupSphere* Target(const engine::vec3& position, const engine::vec3& forward) const;
  // The nudge (x bank, y pitch, in the pilot input's stick units of 80 degrees) towards `target`.
  engine::vec2 Nudge(const engine::vec3& position, const engine::vec3& forward,
                     const engine::vec3& target) const;

 protected:
  void OnCreated() override;
  void OnDisabled() override;
  void OnPhysicsStep() override;

 private:
  void SizeCollectVolumes(bool assisted);

  engine::Ref<AirplaneUserControl> _control;
  bool _assisted = false;
  bool _sized = false;
  int _stepsSinceSizing = 0;
};
