#pragma once

#include "engine/core/ref.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/toggle_group.h"
#include "engine/ui/ui_event.h"

namespace engine {

// An on/off switch: a click flips it. `graphic` (the check mark) is shown while it is on.
// onValueChanged hears the new value whenever it changes, by a click or by SetIsOn. In a
// ToggleGroup, switching it on switches the group's others off, and the group may refuse to let
// it go off.
class Toggle : public Selectable, public ToggleGroupMember {
 public:
  Ref<Graphic> graphic;
  UiEvent<bool> onValueChanged;

  bool isOn() const override { return _isOn; }
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);

  ToggleGroup* group() const { return _group.get(); }
  // Joins `group` (nullptr: none), leaving the one it was in.
  void SetGroup(ToggleGroup* group);

  // Flips it as a click would.
  void Submit() override;
  void OnPointerClick(const PointerEventData& event) override;
  void SwitchOffForGroup(bool notify, bool forced) override { Apply(false, notify, forced); }

 protected:
  void OnEnabled() override;
  void OnDestroyed() override;

 private:
  // The one way the state changes: applies the group's rule (unless forced), then notifies
  // when asked.
  void Apply(bool on, bool notify, bool forced = false);
  void ShowGraphic();

  bool _isOn = true;
  Ref<ToggleGroup> _group;
};

}  // namespace engine
