#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/sequence.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"

// Brings in the flight scene's start menu when the scene starts, one element after another: after
// 3 s the logo, then the Play button, the Controls button and the instructions (about 8 s of game
// time in all). The buttons take presses from the moment their fade starts. Every element may be
// absent; its step and its wait are then skipped. Play pressed early does not stop it.
class MenuFadeInController : public engine::Component {
 public:
  static constexpr const char* MAIN_MENU_OBJECT = "MainMenu";
  static constexpr const char* MISSING_MENU_ERROR = "Can't find MainMenu object in the scene.";

  // The start menu; when absent, the scene object named "MainMenu" (active or not).
  engine::Ref<engine::SceneObject> mainMenu;
  engine::Ref<engine::CanvasGroup> playButton;
  engine::Ref<engine::CanvasGroup> controlsButton;
  engine::Ref<engine::Image> gameLogoImage;
  engine::Ref<engine::Image> instructionsImage;

 protected:
  void OnFirstActivated() override;

 private:
  engine::Sequence FadeInMenu();
};
