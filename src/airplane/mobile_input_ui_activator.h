#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

// Switches the on-screen controls between their touch elements (the joystick) and their tilt
// elements, following the tilt option. Tilt reads as off in this game, so the touch elements come
// up at start; the tilt elements appear only when the settings screen sets the tilt option while
// this component listens. It refreshes the interface again when Play is pressed.
//
// It subscribes once, when first activated, and unsubscribes when disabled for good: enabling it
// again does not bring the subscriptions back.
class MobileInputUIActivator : public engine::Component {
 public:
  // Neither list may hold empty entries.
  std::vector<engine::Ref<engine::SceneObject>> tiltUIElements;
  std::vector<engine::Ref<engine::SceneObject>> touchUIElements;

  void HandleTiltEnabled();
  void HandleTiltDisabled();
  // Hides the elements of the other mode first, then shows those of the present one.
  void UpdateUI();

  bool isTiltUiMode() const { return _isTiltUiMode; }

 protected:
  void OnFirstActivated() override;
  void OnDisabled() override;

 private:
  static void SetAllActive(const std::vector<engine::Ref<engine::SceneObject>>& objects,
                           bool active);

  bool _isTiltUiMode = false;
};
