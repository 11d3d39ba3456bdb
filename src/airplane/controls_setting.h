#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/toggle.h"

// The controls settings screen: shows the stored control options on its toggles when first
// activated, and writes the player's changes back through ControlsPrefs. Each handler is bound
// in the scene to one toggle's value change; every toggle may be absent.
class ControlsSetting : public engine::Component {
 public:
  // Desktop panel: the three schemes and inverse pitch.
  engine::Ref<engine::Toggle> classicControls;  // keyboard roll, no mouse
  engine::Ref<engine::Toggle> mouseControls;    // mouse steering
  engine::Ref<engine::Toggle> casualControls;   // no roll, no mouse
  engine::Ref<engine::Toggle> inversePitchStandalone;
  // Mobile panel.
  engine::Ref<engine::Toggle> touchControls;
  engine::Ref<engine::Toggle> tiltControls;
  engine::Ref<engine::Toggle> inversePitchMobile;

  virtual void OnRollEnabledChanged(bool activated);
  // Switching the mouse on also switches roll on; switching it off leaves roll as it is.
  virtual void OnMouseEnabledChanged(bool activated);
  virtual void OnInversePitchChanged(bool activated);
  virtual void OnTiltEnabledChanged(bool activated);

 protected:
  void OnFirstActivated() override;
};
