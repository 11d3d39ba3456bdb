/*
 * Builds the level line from GameModel, whose level counts from zero: 0 shows as "Level 1".
 */
#include "map/start_screen.h"

#include <string>

#include "game_state/game_model.h"

void StartScreen::OnFirstActivated() {
  if (!locationNameText) return;
  locationNameText->text = "Level " + std::to_string(GameModel::Level() + 1) + ": " +
                           GameModel::LocationName() + ", " + GameModel::DateText;
}
