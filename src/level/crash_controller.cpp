#include "level/crash_controller.h"

#include "airplane/airplane_trails.h"
#include "engine/components/noise_and_scratches_effect.h"
#include "engine/components/object_resetter.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "game_state/access_settings.h"
#include "game_state/tags.h"

using namespace engine;

void CrashController::OnFirstActivated() {
  _soundSource = GetComponent<AudioSource>();
}

void CrashController::OnCollisionBegin(const Collision& collision) {
  const float impulse = collision.impulse;
  const bool platform =
      collision.otherObject != nullptr && collision.otherObject->CompareTag(Tags::TakeOffPlatform);
  // The two tests are independent. With the defaults an impulse of 7 off the platform is a hit, 12
  // there is a hit and then a crash, and 12 on the platform is a crash alone.
  if (!platform && impulse > hitImpulse) RegisterHit();
  if (impulse > crashImpulse) RegisterCrash();
}

void CrashController::RegisterHit() {
  AudioSource* source = _soundSource.get();
  if (source != nullptr && source->isActiveAndEnabled()) source->PlayOnce(crash);
  Input::RumbleGamepad(HIT_RUMBLE);
  if (OnHitEvent.HasSubscribers()) OnHitEvent.Raise();
  if (!AccessSettings::ReducedMotion()) StartSequence(CollisionCameraAnimation());
}

void CrashController::RegisterCrash() {
  if (AudioSource* source = _soundSource.get()) source->PlayOnce(hit);
  Input::RumbleGamepad(CRASH_RUMBLE);
  if (auto* trails = GetComponent<AirplaneTrails>()) {
    trails->DeactivateTrails();
    trails->ClearTrails();
  }
  if (auto* resetter = GetComponent<ObjectResetter>()) resetter->DelayedReset(RESET_DELAY);
}

Sequence CrashController::CollisionCameraAnimation() {
  NoiseAndScratchesEffect* found = FindFirst<NoiseAndScratchesEffect>();
  if (found == nullptr) co_return;
  found->SetEnabled(true);
  // A Ref is carried across the wait instead of the raw pointer, because the effect may be
  // destroyed during that second.
  Ref<NoiseAndScratchesEffect> effect = found;
  co_await WaitSeconds(1);
  // The first animation to finish switches the noise off, even while another hit's still runs.
  if (NoiseAndScratchesEffect* e = effect.get()) e->SetEnabled(false);
}
