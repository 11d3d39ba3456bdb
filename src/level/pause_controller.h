#pragma once

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "flight_events/pause_publisher.h"

class MusicController;

// Pauses and resumes the flight: the "Cancel" button (the back key) toggles between the two,
// the on-screen pause button pauses. Pausing stops time, shows the pause panel, pauses the music
// and raises OnPauseEvent; resuming undoes all of it and raises OnUnPauseEvent. It refuses to
// pause once something else has brought time to a standstill (the failure menu) or while time is
// running down (the failure fade, the level's closing sequence).
//
// Placed disabled in the flight scene; the level start sequence enables it once play begins.
class PauseController : public PausePublisher {
 public:
  // The menus' back input (Escape, the phone's back key, the pad's Back and Start): resumes from
  // the panel.
  static constexpr const char* CANCEL_BUTTON = "Cancel";
  // The flight's pause, where the player has bound it (Escape, P and the pad's Start at first).
  static constexpr const char* PAUSE_BUTTON = "Pause";
  // The flight scene the pause panel's restart loads.
  static constexpr const char* LEVEL_SCENE = "Gameplay1";
  // The scene the pause panel's way out loads.
  static constexpr const char* MENU_SCENE = "MainMenu";

  // The pause panel, shown while paused.
  engine::Ref<engine::SceneObject> pausePanelObject;

  virtual void Pause();
  // Always resumes at time scale 1, whatever it was before the pause.
  virtual void Unpause();

  // The pause panel's restart: leaves the pause and loads the flight scene afresh.
  void OnButtonRestart();
  // The pause panel's way out: leaves the pause and loads the main menu, time at 1. The stored
  // progress stays as it is (a level counts only once it is completed).
  void OnButtonMainMenu();

  bool paused() const { return _paused; }

 protected:
  void OnFirstActivated() override;
  void OnFrame() override;

 private:
  bool PanelActive() const;
  void SetPanelActive(bool active);
  void HandleCancel(bool panelWasShown);
  void LeaveTo(const char* scene);

  bool _paused = false;
  bool _panelShownBefore = false;
  engine::Ref<MusicController> _musicController;
};
