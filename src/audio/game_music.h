#pragma once

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

// Eases one audio source's volume towards a target at 0.5 per second of game time (so it holds
// still while time stands still). The game model's win event lowers the target to 0.1 and its
// start event raises it to maxTargetVolume; nothing raises them yet, so the target stays at 1.
class GameMusic : public engine::Component {
 public:
  static constexpr float VOLUME_CHANGE_RATE = 0.5f;  // volume per second
  static constexpr float WIN_VOLUME = 0.1f;

  engine::Ref<engine::AudioSource> audio;
  float targetVolume = 1.0f;
  float maxTargetVolume = 0.5f;

  void HandlePlayerWin();
  void HandleStart();

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void OnFrame() override;
};
