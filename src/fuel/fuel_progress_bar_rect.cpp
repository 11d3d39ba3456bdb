/*
 * Sends the fuel to a slider each frame and leaves the layer work to the slider's change handler,
 * which uses the slider's own value and not the raw fuel.
 */
#include "fuel/fuel_progress_bar_rect.h"

#include "engine/ui/rect_transform.h"

void FuelProgressBarRect::OnFirstActivated() {
  FuelProgressBar::OnFirstActivated();
  // The base class disables the gauge when it finds no fuel controller, and then no slider is
  // needed.
  if (!enabled()) return;
  slider = GetComponent<engine::Slider>();
}

void FuelProgressBarRect::DrawAmount(float fuel) {
  if (slider) slider->SetValue(fuel);
}

void FuelProgressBarRect::HandleSliderValueChanged() {
  if (!slider) return;
  if (barFuelLow && barFuelFull) {
    engine::RectTransform* low = barFuelLow->GetComponent<engine::RectTransform>();
    const engine::RectTransform* full = barFuelFull->GetComponent<engine::RectTransform>();
    if (low != nullptr && full != nullptr) low->SetAnchorMax(full->anchorMax());
  }
  const float value = slider->value();
  if (value < blendStart) BlendFullLayer(value);
}
