/*
 * Writes the stored level, capped at MAX_LEVEL, and NeedShowMap before requesting the map; the
 * restart path returns before either write.
 */
#include "level/level_complete_controller.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "game_state/game_model.h"

void LevelCompleteController::HandleLevelComplete() {
  if (restartCurrentScene) {
    engine::LoadScene(engine::ActiveSceneName());
    return;
  }
  GameModel::SetLevel(std::min(GameModel::Level() + 1, GameModel::MAX_LEVEL));
  GameModel::NeedShowMap = true;
  engine::LoadScene(MAP_SCENE);
}
