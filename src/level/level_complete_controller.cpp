#include "level/level_complete_controller.h"

#include "engine/core/engine.h"
#include "game_state/game_model.h"

void LevelCompleteController::HandleLevelComplete() {
  if (restartCurrentScene) {
    engine::LoadScene(engine::ActiveSceneName());
    return;
  }
  GameModel::SetLevel(GameModel::Level() + 1);
  GameModel::NeedShowMap = true;
  engine::LoadScene(MAP_SCENE);
}
