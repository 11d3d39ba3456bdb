#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

// Switches objects on `delay` seconds of game time after each take-off. Nothing switches them off
// again.
class ActivateOnTakeOff : public engine::Component {
 public:
  float delay = 0.0f;
  std::vector<engine::Ref<engine::SceneObject>> objectsToActivate;

  void OnTakeOff();
  void OnTakeOffCore();

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
};
