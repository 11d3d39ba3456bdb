#pragma once

#include "engine/core/component.h"

// Gives its object a random uniform scale in [minScale, maxScale] when first activated.
class SetRandomScale : public engine::Component {
 public:
  float minScale = 1.0f;
  float maxScale = 1.0f;

 protected:
  void OnFirstActivated() override;
};
