/*
 * Shows the fuel on both layers at once, by scaling or by filling.
 */
#include "fuel/fuel_progress_bar_circle.h"

#include "engine/core/transform.h"

void FuelProgressBarCircle::DrawAmount(float fuel) {
  if (decreaseByScaling) {
    const engine::vec3 scale{fuel, fuel, 1.0f};
    if (barFuelFull) barFuelFull->transform().SetLocalScale(scale);
    if (barFuelLow) barFuelLow->transform().SetLocalScale(scale);
    return;
  }
  if (barFuelFull) {
    barFuelFull->SetFillAmount(fuel);
    // Copies the full layer's resulting fill, so the two match even if the setter alters the
    // value.
    if (barFuelLow) barFuelLow->SetFillAmount(barFuelFull->fillAmount());
  }
}
