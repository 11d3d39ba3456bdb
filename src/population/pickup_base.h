#pragma once

#include "engine/components/bloom_effect.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace engine {
class AudioSource;
}

// What the quota sphere and the typed item pickup share: a trigger with three visual children
// (a sphere and two rings). The rings spin all the time; while the class's growing switch is on
// the pickup grows up to `maxScale`; when the player's airplane touches it, it does its
// class-specific work once, plays its sound, shrinks away over about a second while the scene's
// bloom flashes and eases back, and one second later its visual children are destroyed. The
// pickup's own object (trigger and sound source) stays, so a sound still playing finishes.
//
// Not placed on its own: PickupSphere and PickupItem are the components.
class PickupBase : public engine::Component {
 public:
  float growthSpeed = 0.1f;          // added to each scale component per second of game time
  float maxScale = 40.0f;            // growth stops once the local scale's x has reached it
  float ringRotationSpeed = 150.0f;  // degrees per second, for each ring
  engine::Ref<engine::SceneObject> ring1;
  engine::Ref<engine::SceneObject> ring2;
  engine::Ref<engine::SceneObject> sphere;

  // Removes the visual children; the pickup runs it itself one second after it was collected.
  void DestroyNow();
  // Sets the scene's bloom intensity (when there is a bloom effect).
  void TweenBloom(float value);

  bool activated() const { return _activated; }
  bool isTweeningOut() const { return _isTweeningOut; }
  bool isDestroyed() const { return _isDestroyed; }

  // Neighbour radius given to a flock above a pickup when the pickup is collected.
  static constexpr float COLLECTED_FLOCK_NEIGHBOR_DISTANCE = 250.0f;
  // Bloom intensity flashed at the moment of collection.
  static constexpr float COLLECT_BLOOM_INTENSITY = 0.5f;

 protected:
  void OnFirstActivated() override;
  void OnFrame() override;
  void OnTriggerBegin(engine::Collider& other) override;

  // The class's own growing switch.
  virtual bool GrowingEnabled() const = 0;
  // The class's own effect of a collection (notification, event, fuel), before the sound.
  virtual void Collect() = 0;
  // Plays the pickup's sound on the source found on it or its nearest ancestor.
  virtual void PlayCollectSound(engine::AudioSource& source) = 0;

 private:
  bool _activated = false;
  engine::Ref<engine::BloomEffect> _bloom;
  float _bloomInitValue = 0.0f;
  bool _isTweeningOut = false;
  bool _isDestroyed = false;
};
