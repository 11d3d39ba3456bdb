#pragma once

#include "engine/core/component.h"

// Keeps its object with even odds: when first activated, a draw above 0.5 destroys it.
class DestroyRandom : public engine::Component {
 protected:
  void OnFirstActivated() override;
};
