/*
 * Keeps the list of the game's scenes in one place, for starting the engine and for checking a
 * scene name.
 */
#include "scenes/scene_catalog.h"

#include "engine/core/engine.h"
#include "engine/demo/render_demo.h"
#include "engine/demo/ui_demo.h"
#include "scenes/gameplay_scene.h"
#include "scenes/main_menu_scene.h"
#include "scenes/map_scene.h"
#include "scenes/privacy_scene.h"

void RegisterScenes(engine::Engine& engine) {
  RegisterPrivacyScene(engine);
  RegisterMainMenuScene(engine);
  RegisterMapScene(engine);
  RegisterGameplayScene(engine);
  RegisterRenderDemoScene(engine);
  RegisterUiDemoScene(engine);
}

bool SceneExists(const std::string& name) {
  if (engine::Engine::Exists()) return engine::Engine::Current().HasScene(name);
  // Without a running engine, a temporary one is filled from the same list, so both paths know the
  // same names.
  engine::Engine names;
  RegisterScenes(names);
  return names.HasScene(name);
}
