#pragma once

#include "engine/core/component.h"

// Fades the image on its own object in over `duration` seconds of game time when Play is pressed
// (or when FadeIn is called, with listenToPlayEvent off).
class FadeInOnStart : public engine::Component {
 public:
  bool listenToPlayEvent = true;
  float duration = 1.0f;

  virtual void FadeIn();

 protected:
  void OnFirstActivated() override;
  void OnDestroyed() override;
};
