#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

// Keeps facing the main camera, found when first activated.
class LookAtCamera : public engine::Component {
 public:
  engine::Ref<engine::Transform> target;

 protected:
  void OnFirstActivated() override;
  void OnFrame() override;
};
