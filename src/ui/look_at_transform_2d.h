#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

// Turns about the vertical axis only to face `target`: a billboard that stays upright.
class LookAtTransform2D : public engine::Component {
 public:
  engine::Ref<engine::Transform> target;

  // Faces `target` by a turn about the vertical axis only.
  static void TurnTowards(engine::Transform& self, const engine::Transform& target);

 protected:
  void OnFrame() override;
};
