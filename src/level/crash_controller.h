#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/input/input.h"
#include "game_state/game_actions.h"

// Reacts to the airplane's collisions. A knock harder than `hitImpulse` against anything but
// the take-off platform is a hit: a sound, OnHitEvent (the HUD's notice) and a second of film
// noise on the camera (none with reduced motion). One harder
// than `crashImpulse` (against anything) is a crash: another sound, the trails wiped, and the
// airplane put back at its start 0.4 s later. Neither ends the level. Both shake a connected
// game controller that has motors: a short light knock for a hit, a longer heavy one for a crash
// (a crash that is also a hit ends on the crash's).
class CrashController : public engine::Component {
 public:
  float crashImpulse = 10.0f;
  float hitImpulse = 5.0f;
  // The clips are used crosswise: a hit plays `crash`, a crash plays `hit`.
  engine::AudioClipPtr crash;
  engine::AudioClipPtr hit;

  static constexpr float RESET_DELAY = 0.4f;
  static constexpr engine::GamepadRumble HIT_RUMBLE{0.35f, 0.6f, 0.18f};
  static constexpr engine::GamepadRumble CRASH_RUMBLE{1.0f, 0.7f, 0.5f};
  // Raised on every hit, so that it shows on screen as well as in the sound.
  static inline GameActions::SimpleEvent OnHitEvent;

 protected:
  void OnFirstActivated() override;
  void OnCollisionBegin(const engine::Collision& collision) override;

 private:
  void RegisterHit();
  void RegisterCrash();
  engine::Sequence CollisionCameraAnimation();

  engine::Ref<engine::AudioSource> _soundSource;
};
