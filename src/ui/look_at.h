#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

// Keeps its object's forward axis pointed at `target`, with the world's up as up.
class LookAt : public engine::Component {
 public:
  engine::Ref<engine::Transform> target;

 protected:
  void OnFrame() override;
};
