#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

// Shows or hides content meant for one kind of input. The game always runs with mobile (touch)
// input, so content marked MobileInput is shown and content marked StandaloneInput is hidden,
// each time this component is enabled.
class MobileInputDependentContent : public engine::Component {
 public:
  enum class InputMode { StandaloneInput = 0, MobileInput = 1 };

  InputMode inputMode = InputMode::StandaloneInput;
  std::vector<engine::Ref<engine::SceneObject>> content;
  // Components switched on or off with the content. Must not hold empty entries.
  std::vector<engine::Ref<engine::Component>> behaviours;
  // Also switch every direct child of this object.
  bool childrenOfThisObject = false;

  // The game runs on a touch screen, also on the desktop (the mouse acts as a touch).
  static constexpr InputMode RUNNING_MODE = InputMode::MobileInput;

 protected:
  void OnEnabled() override;
};
