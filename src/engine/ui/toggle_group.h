#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {

class Toggle;

// Makes its toggles an exclusive choice: switching one on switches the others off (they notify
// first, then the one switched on). Unless `allowSwitchOff`, the toggle that is on can't be
// switched off by itself, so one choice always stays made. Toggles join with Toggle::SetGroup.
class ToggleGroup : public Component {
 public:
  bool allowSwitchOff = false;

  std::vector<Toggle*> ActiveToggles() const;
  bool AnyTogglesOn() const;
  // Every toggle off (even without allowSwitchOff), each notifying its change.
  void SetAllTogglesOff();

 private:
  friend class Toggle;
  void Join(Toggle& toggle);
  void Leave(Toggle& toggle);
  // `toggle` went on: the others go off.
  void TurnOthersOff(const Toggle& toggle, bool notify);
  std::vector<Ref<Toggle>> _toggles;
};

}  // namespace engine
