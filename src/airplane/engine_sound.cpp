/*
 * Drives a looping engine clip from two readings, propeller spin and throttle. They are blended
 * into one target between 0 and 1; the heard revs glide towards it frame by frame, and pitch and
 * volume both derive from those revs. Applying them also pauses and resumes the clip with the
 * game's time scale.
 */
#include "airplane/engine_sound.h"

#include <algorithm>

#include "airplane/aeroplane_controller.h"
#include "airplane/propeller.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"

using namespace engine;

void EngineSound::OnFirstActivated() {
  _airplane = GetComponent<AeroplaneController>();
  _propeller = sceneObject().GetComponentInChildren<Propeller>();
  // Starts on the target, so the first sound does not wind up from 0.
  _revs = TargetRevs();
  Apply();
}

void EngineSound::OnEnabled() {
  AudioSource* voice = source.get();
  if (voice == nullptr || !voice->clip) return;
  voice->loop = true;
  voice->Play();
}

void EngineSound::OnDisabled() {
  if (AudioSource* voice = source.get()) voice->Stop();
}

float EngineSound::TargetRevs() const {
  // The propeller's spin, from its idle to its full speed; the throttle says how much of that
  // the engine asks for now.
  float spin = 1.0f;
  if (const Propeller* propeller = _propeller.get()) {
    spin = propeller->state() == Propeller::State::FinalFlight
               ? 1.0f
               : std::clamp(propeller->speedCurrent / std::max(propeller->speedFull, 1.0f), 0.0f,
                            1.0f);
  }
  const AeroplaneController* airplane = _airplane.get();
  const float throttle = airplane != nullptr ? std::clamp(airplane->Throttle(), 0.0f, 1.0f) : 0.0f;
  // Throttle counts for less while the propeller is slow: at full throttle, spin 0.1 gives 0.01 +
  // 0.9 * 0.415, about 0.38, and spin 1 gives 1.
  return std::clamp(0.1f * spin + 0.9f * throttle * (0.35f + 0.65f * spin), 0.0f, 1.0f);
}

void EngineSound::OnFrame() {
  const float dt = Time::realDeltaTime();
  // With response 4, a frame of 0.25 s or longer lands on the target; without the clamp it would
  // overshoot.
  _revs += (TargetRevs() - _revs) * std::clamp(response * dt, 0.0f, 1.0f);
  Apply();
}

void EngineSound::Apply() {
  AudioSource* voice = source.get();
  if (voice == nullptr) return;
  const float scale = Time::timeScale();
  if (scale <= 0.0f) {
    if (voice->isPlaying()) voice->Pause();
    return;
  }
  if (voice->isPaused()) voice->Resume();
  // As time runs down the engine runs down with it.
  voice->SetPitch((idlePitch + (fullPitch - idlePitch) * _revs) * std::min(scale, 1.0f));
  voice->SetVolume(idleVolume + (fullVolume - idleVolume) * _revs);
}
