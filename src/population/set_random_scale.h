#pragma once

#include "engine/core/component.h"

// Gives its object a random uniform scale in [_minScale, _maxScale] when first activated.
class SetRandomScale : public engine::Component {
 public:
  float _minScale = 1.0f;
  float _maxScale = 1.0f;

 protected:
  void OnFirstActivated() override;
};
