#pragma once

#include "engine/core/ref.h"
#include "engine/ui/slider.h"
#include "fuel/fuel_progress_bar.h"

// The bar fuel gauge: a slider on its own object shows the amount. The full layer is blended
// when the slider's value changes, so the scene binds the slider's onValueChanged to
// HandleSliderValueChanged:
//
//   slider.onValueChanged.AddListener([gauge = engine::Ref<FuelProgressBarRect>(bar)](float) {
//     if (gauge) gauge->HandleSliderValueChanged();
//   });
//
// Its low-fuel pulse stops while the game is frozen.
class FuelProgressBarRect : public FuelProgressBar {
 public:
  // The low layer follows the bar's present extent; below blendStart the full layer fades.
  virtual void HandleSliderValueChanged();

  engine::Ref<engine::Slider> slider;

 protected:
  void OnFirstActivated() override;
  void DrawAmount(float fuel) override;
  bool BlendsEveryFrame() const override { return false; }
  bool BlinksWhileFrozen() const override { return false; }
};
