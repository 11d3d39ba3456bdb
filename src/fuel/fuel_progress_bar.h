#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "fuel/fuel_controller.h"

// What the three on-screen fuel gauges share (FuelProgressBarCircle, FuelProgressBarDial,
// FuelProgressBarRect); each draws the scene's FuelController::fuelAmount() its own way.
//
// The gauge is invisible from its first activation until the take-off fades it in. Pausing and
// running dry fade it out; unpausing and a revive fade it back in (Fader, one second of real
// time). Below `blendStart` the "full" layer fades out toward `blendEnd`, letting the "low" layer
// beneath show through; it keeps its last opacity while the fuel is at or above `blendStart`.
// Below FuelController::LOW_FUEL_PERCENT the whole gauge pulses between opacity 0.25 and 1 on
// game time, which overrides any fade; at or above it the opacity snaps back to 1.
//
// Needs a CanvasGroup on its own object and a FuelController in the scene; without the
// controller it logs "FuelController not found." and disables itself for good.
class FuelProgressBar : public engine::Component {
 public:
  engine::Ref<engine::Image> barFuelFull;
  engine::Ref<engine::Image> barFuelLow;
  float blendStart = 0.5f;
  float blendEnd = 0.2f;

  void FadeIn();
  void FadeOut();

  bool isBlinking() const { return _isBlinking; }

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void OnFirstActivated() override;
  void OnFrame() override;

  // Shows `fuel` (not clamped: above 1 a gauge may go past its full mark).
  virtual void DrawAmount(float fuel) = 0;
  // Whether the frame update blends the full layer (the bar does it when its slider changes).
  virtual bool BlendsEveryFrame() const { return true; }
  // Whether the low-fuel pulse runs with the game frozen (time scale 0).
  virtual bool BlinksWhileFrozen() const = 0;

  // Sets the full layer's opacity for `fuel` below blendStart; leaves it alone otherwise.
  void BlendFullLayer(float fuel);

  engine::Ref<FuelController> _fuelController;
  engine::Ref<engine::CanvasGroup> _canvasGroup;
  float _blinkStartTime = 0.0f;
  bool _isBlinking = false;

 private:
  void Blink(float fuel);
};
