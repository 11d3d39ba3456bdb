#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"

// Fades the start menu's elements out when Play is pressed: the buttons stop taking presses at
// once, then the logo, Play button, Controls button and instructions fade at their own paces.
// Each element may be absent.
class MenuFadeOutController : public engine::Component {
 public:
  engine::Ref<engine::CanvasGroup> playButton;
  engine::Ref<engine::CanvasGroup> controlsButton;
  engine::Ref<engine::Image> gameLogoImage;
  engine::Ref<engine::Image> instructionsImage;

  virtual void FadeOut();
  // Stops listening to the play event.
  void OnDeactivate();

 protected:
  void OnFirstActivated() override;
  void OnDisabled() override;
  void OnDestroyed() override;
};
