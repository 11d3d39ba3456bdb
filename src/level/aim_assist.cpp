#include "level/aim_assist.h"

#include <algorithm>
#include <cmath>

#include "airplane/airplane_user_control.h"
#include "airplane/steering_prefs.h"
#include "engine/core/scene.h"
#include "engine/physics/sphere_collider.h"
#include "game_state/game_model.h"
#include "population/pickup_sphere.h"

using namespace engine;

namespace {
// A full stick asks for this attitude before the sensitivity; the nudge is in the same units.
constexpr float kFullStick = 80.0f * kDegToRad;

bool Needed(const PickupSphere& pickup) {
  if (pickup.activated() || pickup.isDestroyed()) return false;
  const auto k = static_cast<size_t>(std::clamp(pickup.PickupIndex, 0, 2));
  return GameModel::CurrentPickups[k] < GameModel::NeededPickups[k];
}
}  // namespace

void AimAssist::OnCreated() {
  _control = GetComponent<AirplaneUserControl>();
}

void AimAssist::OnDisabled() {
  if (AirplaneUserControl* control = _control.get()) control->assistNudge = vec2(0.0f);
  SizeCollectVolumes(false);
}

PickupSphere* AimAssist::Target(const vec3& position, const vec3& forward) const {
  const float cosCone = std::cos(coneDegrees * kDegToRad);
  PickupSphere* best = nullptr;
  float bestCos = cosCone;
  for (PickupSphere* pickup : FindAll<PickupSphere>()) {
    if (!Needed(*pickup)) continue;
    const vec3 to = pickup->transform().position() - position;
    const float distance = glm::length(to);
    if (distance > range || distance < 1e-3f) continue;
    const float c = glm::dot(to / distance, forward);
    if (c >= bestCos) {
      bestCos = c;
      best = pickup;
    }
  }
  return best;
}

vec2 AimAssist::Nudge(const vec3& position, const vec3& forward, const vec3& target) const {
  const vec3 to = target - position;
  const vec3 flatForward = SafeNormalize({forward.x, 0.0f, forward.z});
  const vec3 flatTo = SafeNormalize({to.x, 0.0f, to.z});
  vec2 nudge{0.0f};
  if (flatForward != vec3(0.0f) && flatTo != vec3(0.0f)) {
    const vec3 right = glm::cross(kUp, flatForward);
    const float heading = std::atan2(glm::dot(flatTo, right), glm::dot(flatTo, flatForward));
    const float bank =
        std::clamp(heading * 1.2f, -maxBankDegrees * kDegToRad, maxBankDegrees * kDegToRad);
    nudge.x = bank / kFullStick;  // right wing down turns right
  }
  // The climb or descent from where the nose points to where the pickup is; nose up is negative.
  const float horizontal = std::max(1.0f, glm::length(vec2(to.x, to.z)));
  const float wanted = std::atan2(to.y, horizontal);
  const float nose = std::asin(std::clamp(forward.y, -1.0f, 1.0f));
  const float pitch =
      std::clamp((wanted - nose) * 1.5f, -maxPitchDegrees * kDegToRad, maxPitchDegrees * kDegToRad);
  nudge.y = -pitch / kFullStick;
  return nudge;
}

void AimAssist::SizeCollectVolumes(bool assisted) {
  const float radius = assisted ? assistedCollectRadius : collectRadius;
  for (PickupSphere* pickup : FindAll<PickupSphere>()) {
    if (auto* trigger = pickup->GetComponent<SphereCollider>()) {
      if (trigger->radius() != radius) trigger->SetRadius(radius);
    }
  }
  _assisted = assisted;
  _sized = true;
}

void AimAssist::OnPhysicsStep() {
  AirplaneUserControl* control = _control.get();
  if (control == nullptr) return;
  const bool on = SteeringPrefs::AimAssist();
  // Pickups come a moment after the level starts: their volumes are sized when the option
  // changes and twice a second besides, which catches them.
  if (on != _assisted || !_sized || ++_stepsSinceSizing >= 25) {
    SizeCollectVolumes(on);
    _stepsSinceSizing = 0;
  }
  if (!on) {
    control->assistNudge = vec2(0.0f);
    return;
  }
  const Transform& plane = transform();
  const vec3 forward = plane.forward();
  // Only a plane the right way up is helped: on its back or sliding on a wing it is the
  // player's to recover.
  PickupSphere* target = plane.up().y > 0.5f ? Target(plane.position(), forward) : nullptr;
  control->assistNudge = target != nullptr
                             ? Nudge(plane.position(), forward, target->transform().position())
                             : vec2(0.0f);
}
