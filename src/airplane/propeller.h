#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/render/renderer.h"

// The propeller on the nose: it idles slowly before play, spins up when Play is pressed, and at
// full speed hands over to a second propeller object (a blurred disc) that stays for the rest of
// the level. A three-state machine whose current state's behaviour runs every frame.
class Propeller : public engine::Component {
 public:
  float speedCurrent = 100.0f;  // degrees per second, about the local z axis
  float speedFull = 1000.0f;    // spin at which finalProp takes over
  engine::Ref<engine::Renderer> propRenderer;
  engine::Ref<engine::SceneObject> finalProp;

  // Spin-up rate after play, degrees per second per second: (1000 - 100) / 70 is about 12.9 s.
  static constexpr float SPIN_UP_RATE = 70.0f;

  // On the play event: start spinning up.
  void StartLevel();

  enum class State { Idling, Starting, FinalFlight };
  State state() const;

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void OnFirstActivated() override;
  void OnFrame() override;

 private:
  void Idle();
  void Starting();
  void FinalFlight();
  void Spin();

  using Action = void (Propeller::*)();
  Action _action = nullptr;
};
