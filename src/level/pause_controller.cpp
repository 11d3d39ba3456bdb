#include "level/pause_controller.h"

#include "audio/music_controller.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/input/virtual_input.h"
#include "engine/ui/canvas_group.h"
#include "level/restart_level_button.h"

using namespace engine;

void PauseController::OnFirstActivated() {
  _musicController = FindFirst<MusicController>();
}

void PauseController::OnFrame() {
  // The panel must have been up at the end of the last frame: the back key that closes a screen
  // opened from the panel (the settings) brings the panel back in this frame, and must not
  // resume the flight as well.
  HandleCancel(_panelShownBefore);
  _panelShownBefore = PanelActive();
}

void PauseController::HandleCancel(bool panelWasShown) {
  // In flight the pause input pauses, as bound; the phone's back key always does. On the panel
  // either it or the menus' back input resumes.
  const bool pause = VirtualInput::GetButtonDown(PAUSE_BUTTON) || Input::GetKeyDown(KeyCode::Back);
  const bool back = VirtualInput::GetButtonDown(CANCEL_BUTTON);
  if (!pause && !back) return;
  const bool panelShown = PanelActive();
  if (_paused && panelShown && panelWasShown) {
    Unpause();
  } else if (!_paused && !panelShown && pause) {
    Pause();
  }
}

void PauseController::Pause() {
  // Time at 0 without a pause of ours means the failure menu has stopped the game. Time between
  // 0 and 1 means the failure or the closing run-down is under way: a pause now would be undone
  // by the run-down, and resuming would set the game running again behind the failure menu.
  if (_paused || Time::timeScale() < 1.0f) return;
  _paused = true;
  Time::SetTimeScale(0.0f);
  SetPanelActive(true);
  if (MusicController* music = _musicController.get()) music->Pause();
  PublishPause();
}

void PauseController::Unpause() {
  _paused = false;
  Time::SetTimeScale(1.0f);
  SetPanelActive(false);
  if (MusicController* music = _musicController.get()) music->UnPause();
  PublishUnPause();
}

void PauseController::OnButtonRestart() {
  LeaveTo(LEVEL_SCENE);
}

void PauseController::OnButtonMainMenu() {
  LeaveTo(MENU_SCENE);
}

void PauseController::LeaveTo(const char* scene) {
  _paused = false;
  RestartLevelButton::PrepareRestart();
  SetPanelActive(false);
  LoadScene(scene);
}

// Without a panel the back key still toggles, following the controller's own state.
// A panel that a screen opened from it (the settings) has taken over from no longer takes
// presses: the back key is then that screen's.
bool PauseController::PanelActive() const {
  if (SceneObject* panel = pausePanelObject.get())
    return panel->activeSelf() && CanvasGroup::InteractableAt(*panel);
  return _paused;
}

void PauseController::SetPanelActive(bool active) {
  if (SceneObject* panel = pausePanelObject.get()) panel->SetActive(active);
}
