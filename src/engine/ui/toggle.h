#pragma once

#include "engine/core/ref.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

// An on/off switch: a click flips it. `graphic` (the check mark) is shown while it is on.
// onValueChanged hears the new value whenever it changes, by a click or by SetIsOn.
class Toggle : public Selectable {
 public:
  Ref<Graphic> graphic;
  UiEvent<bool> onValueChanged;

  bool isOn() const { return _isOn; }
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);

  void OnPointerClick(const PointerEventData& event) override;

 protected:
  void OnEnabled() override;

 private:
  void ShowGraphic();
  bool _isOn = true;
};

}  // namespace engine
