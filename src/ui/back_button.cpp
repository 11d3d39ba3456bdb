/*
 * Picks the cross-fade's destination again on each press, from the level's state at that moment,
 * and then starts the swap.
 */
#include "ui/back_button.h"

#include "engine/core/scene.h"

void BackButton::OnFirstActivated() {
  crossFade = GetComponent<CrossFadeCanvasGroups>();
  startLevelController = engine::FindFirst<LevelStartState>();
  if (CrossFadeCanvasGroups* fade = crossFade.get()) fade->toGroup = mainMenu;
}

void BackButton::Activate() {
  // Without its cross-fade the button has nothing to swap.
  CrossFadeCanvasGroups* fade = crossFade.get();
  if (fade == nullptr) return;
  // Without a level, the target set on first activation stays.
  if (const LevelStartState* level = startLevelController.get()) {
    fade->toGroup = level->levelStarted() ? pauseMenu : mainMenu;
  }
  fade->Activate();
}
