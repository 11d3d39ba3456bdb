#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/canvas_group.h"

// Shows the flight's hit notice ("Bump!") for SHOW_SECONDS of real time after each hit
// (CrashController::OnHitEvent), so that a knock is seen as well as heard, also with reduced
// motion, which leaves out the film noise that otherwise marks it.
class HitNotice : public engine::Component {
 public:
  static constexpr const char* TEXT = "Bump!";
  static constexpr float SHOW_SECONDS = 1.2f;
  engine::Ref<engine::CanvasGroup> notice;

  bool shown() const;

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void OnFrame() override;

 private:
  void HandleHit();
  float _hideAt = -1.0f;
};
