#pragma once

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

class AeroplaneController;
class Propeller;

// The voice of the engine: a looping clip on `source` whose pitch and loudness follow how fast
// the propeller turns. It idles low on the deck, winds up with the propeller after Play, sings
// highest at full throttle and drops back when the air brakes take the throttle off. It stands
// still with the game (paused while time stands still, and lower as time runs down at the end of
// a level) and is silent with the sound switch, which mutes the listener. Even at full revs it
// stays well under the one-shot effects (the pickup chime, the fuel alarm, the crash), which
// must stand out over a drone that never stops.
//
// Sits on the airplane; the flight model is the one on its object, the propeller the first one
// below it (without one, the throttle alone sets the revs).
class EngineSound : public engine::Component {
 public:
  engine::Ref<engine::AudioSource> source;
  float idlePitch = 0.55f;
  float fullPitch = 1.35f;
  float idleVolume = 0.14f;
  float fullVolume = 0.24f;
  // How quickly the heard revs follow the engine's, per second of real time.
  float response = 4.0f;

  // 0 at idle on the deck, 1 with the propeller at full speed under full throttle.
  float revs() const { return _revs; }
  // What the revs are heading for now.
  float TargetRevs() const;

 protected:
  void OnFirstActivated() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnFrame() override;

 private:
  void Apply();

  engine::Ref<AeroplaneController> _airplane;
  engine::Ref<Propeller> _propeller;
  float _revs = 0.0f;
};
