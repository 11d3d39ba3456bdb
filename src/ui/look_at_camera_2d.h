#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

// An upright billboard facing the main camera, found when first activated.
class LookAtCamera2D : public engine::Component {
 public:
  engine::Ref<engine::Transform> target;

 protected:
  void OnFirstActivated() override;
  void OnFrame() override;
};
