/*
 * Hands the configured scene name to the engine on a click.
 */
#include "ui/load_scene_button.h"

#include "engine/core/engine.h"

void LoadSceneButton::OnClick() {
  engine::LoadScene(sceneName);
}
