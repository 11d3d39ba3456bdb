#include "population/star_container.h"

#include "game_state/game_model.h"

void StarContainer::OnFirstActivated() {
  GameModel::PickupPositions.push_back(_starPos);
}
