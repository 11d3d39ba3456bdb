#include "population/pickup_base.h"

#include "engine/audio/audio_source.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "game_state/access_settings.h"
#include "game_state/tags.h"
#include "population/boid_master.h"

void PickupBase::OnFirstActivated() {
  engine::BloomEffect* bloom = engine::FindFirst<engine::BloomEffect>();
  _bloom = bloom;
  if (bloom != nullptr) _bloomInitValue = bloom->intensity;
}

void PickupBase::OnFrame() {
  if (_isDestroyed) return;
  const float dt = engine::Time::deltaTime();
  const float turn = ringRotationSpeed * dt;
  if (engine::SceneObject* ring = ring1.get()) ring->transform().Rotate({turn, 0.0f, 0.0f});
  if (engine::SceneObject* ring = ring2.get()) ring->transform().Rotate({0.0f, turn, 0.0f});

  engine::Transform& self = transform();
  // No clamp: the last step may end a little above maxScale.
  if (GrowingEnabled() && self.localScale().x < maxScale) {
    self.SetLocalScale(self.localScale() + engine::vec3(growthSpeed * dt));
  }
  // Shrinking runs after growing in the same frame and wins: each frame removes dt * 5 of what
  // is left, so after a second almost nothing is.
  if (_isTweeningOut) {
    const float t = engine::Clamp01(dt * 5.0f);
    self.SetLocalScale(self.localScale() * (1.0f - t));
    if (engine::BloomEffect* bloom = _bloom.get()) {
      bloom->intensity += (_bloomInitValue - bloom->intensity) * t;
    }
  }
}

void PickupBase::OnTriggerBegin(engine::Collider& other) {
  if (_activated) return;
  if (!other.sceneObject().CompareTag(Tags::Player)) return;
  _activated = true;

  Collect();
  if (auto* source = GetComponentInParent<engine::AudioSource>()) PlayCollectSound(*source);
  _isTweeningOut = true;
  // With reduced motion the picture does not flash; the counter and the pickup's shrinking say it.
  if (engine::BloomEffect* bloom = _bloom.get();
      bloom != nullptr && !AccessSettings::ReducedMotion()) {
    bloom->intensity = COLLECT_BLOOM_INTENSITY;
  }
  // A flock that carried this pickup spreads out.
  if (auto* flock = GetComponentInParent<BoidMaster>()) {
    flock->neighborDistance = COLLECTED_FLOCK_NEIGHBOR_DISTANCE;
  }
  // The visual children go a second later; the object itself stays so that the sound can finish.
  ScheduleCall(&PickupBase::DestroyNow, 1.0f);
}

void PickupBase::DestroyNow() {
  if (engine::BloomEffect* bloom = _bloom.get()) bloom->intensity = _bloomInitValue;
  for (const engine::Ref<engine::SceneObject>* child : {&sphere, &ring1, &ring2}) {
    if (engine::SceneObject* object = child->get()) engine::Destroy(*object);
  }
  _isDestroyed = true;
}

void PickupBase::TweenBloom(float value) {
  if (engine::BloomEffect* bloom = _bloom.get()) bloom->intensity = value;
}
