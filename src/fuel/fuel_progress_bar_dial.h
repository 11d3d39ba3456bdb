#pragma once

#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "fuel/fuel_progress_bar.h"

// The dial fuel gauge: a needle turned from +90 degrees (empty) through 0 (half) to -90 (full)
// about the screen's forward axis. Its low-fuel pulse stops while the game is frozen.
class FuelProgressBarDial : public FuelProgressBar {
 public:
  engine::Ref<engine::Image> dialHand;

 protected:
  void DrawAmount(float fuel) override;
  bool BlinksWhileFrozen() const override { return false; }
};
