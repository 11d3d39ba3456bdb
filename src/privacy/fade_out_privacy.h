#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/canvas_group.h"

// The black overlay of the consent withdrawal: fades in from transparent when enabled, opaque
// after one second of game time.
class FadeOutPrivacy : public engine::Component {
 public:
  engine::Ref<engine::CanvasGroup> canvasGroup;

 protected:
  void OnEnabled() override;
  void OnFrame() override;
};
