#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

// Asks before the game quits from the main menu: the back key ("Cancel": Escape, the phone's
// back key, the pad's Back) opens `dialog`, whose buttons quit or stay; the back key again
// stays. While a screen of `screens` is open (the controls, the privacy policy) the back key
// belongs to it and closes that screen instead, also in the frame in which it closes.
class QuitConfirmation : public engine::Component {
 public:
  static constexpr const char* CANCEL_BUTTON = "Cancel";

  engine::Ref<engine::SceneObject> dialog;
  std::vector<engine::Ref<engine::SceneObject>> screens;

  void Ask();
  void Stay();
  bool asking() const;

 protected:
  void OnFirstActivated() override;
  void OnFrame() override;

 private:
  bool AnyScreenOpen() const;

  bool _screenWasOpen = false;
  uint64_t _askedOnFrame = 0;
};
