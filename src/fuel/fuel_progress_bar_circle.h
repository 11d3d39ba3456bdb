#pragma once

#include "fuel/fuel_progress_bar.h"

// The round fuel gauge: the two layers are radial fills (or, with decreaseByScaling, shrink
// toward their centre). Its low-fuel pulse runs even with the game frozen, so a pause cannot
// fade it out while fuel is low.
class FuelProgressBarCircle : public FuelProgressBar {
 public:
  // Show the amount by scaling both layers instead of filling them.
  bool decreaseByScaling = false;
  bool blinking = false;

 protected:
  void DrawAmount(float fuel) override;
  bool BlinksWhileFrozen() const override { return true; }
};
