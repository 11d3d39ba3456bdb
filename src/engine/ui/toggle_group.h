#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {

class Toggle;

// What a group asks of a switch that joins it (Toggle is the one there is). The group knows its
// members only through this, so that it does not depend on the toggle that depends on it.
class ToggleGroupMember {
 public:
  virtual bool isOn() const = 0;
  // Goes off at the group's word, notifying its listeners when `notify`; `forced` goes off even
  // where the group would keep one choice made.
  virtual void SwitchOffForGroup(bool notify, bool forced) = 0;

 protected:
  ~ToggleGroupMember() = default;
};

// Makes its toggles an exclusive choice: switching one on switches the others off (they notify
// first, then the one switched on). Unless `allowSwitchOff`, the toggle that is on can't be
// switched off by itself, so one choice always stays made. Toggles join with Toggle::SetGroup.
class ToggleGroup : public Component {
 public:
  bool allowSwitchOff = false;

  std::vector<ToggleGroupMember*> ActiveToggles() const;
  bool AnyTogglesOn() const;
  // Every toggle off (even without allowSwitchOff), each notifying its change.
  void SetAllTogglesOff();

 private:
  friend class Toggle;
  // `owner` is the member's component: it tells whether the member still exists.
  void Join(Component& owner, ToggleGroupMember& member);
  void Leave(const ToggleGroupMember& member);
  // `member` went on: the others go off.
  void TurnOthersOff(const ToggleGroupMember& member, bool notify);
  struct Entry {
    Ref<Component> owner;
    ToggleGroupMember* member;
  };
  // The members still in the scene, in the order they joined.
  std::vector<ToggleGroupMember*> Members() const;
  std::vector<Entry> _members;
};

}  // namespace engine
