#include "scenes/scene_catalog.h"

#include "engine/core/engine.h"
#include "scenes/gameplay_scene.h"
#include "scenes/main_menu_scene.h"
#include "scenes/map_scene.h"
#include "scenes/placeholder_scene.h"
#include "scenes/privacy_scene.h"
#include "scenes/render_demo.h"
#include "scenes/ui_demo.h"

void RegisterScenes(engine::Engine& engine) {
  // Until the game's own scenes are built, each name opens a placeholder that says so and moves
  // along the usual way through the game.
  RegisterPrivacyScene(engine);
  RegisterMainMenuScene(engine);
  RegisterMapScene(engine);
  RegisterGameplayScene(engine);
  RegisterRenderDemoScene(engine);
  RegisterUiDemoScene(engine);
}
