#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/canvas_group.h"
#include "flight_events/level_start_state.h"
#include "ui/cross_fade_canvas_groups.h"

// Leaves a sub-menu (the controls settings) for the menu it was opened from: the pause menu once
// the level has started, the main menu before that or in a scene without a level. The swap is
// the cross-fade on the same object.
class BackButton : public engine::Component {
 public:
  engine::Ref<engine::CanvasGroup> mainMenu;
  engine::Ref<engine::CanvasGroup> pauseMenu;
  // Found when first activated.
  engine::Ref<CrossFadeCanvasGroups> crossFade;
  engine::Ref<LevelStartState> startLevelController;

  virtual void Activate();

 protected:
  void OnFirstActivated() override;
};
