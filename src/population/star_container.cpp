#include "population/star_container.h"

#include "game_state/game_model.h"

// A delay of 0 runs after the frame callbacks of this same frame.
void StarContainer::OnFirstActivated() {
  ScheduleCall(&StarContainer::Register, 0.0f);
}

void StarContainer::Register() {
  GameModel::PickupPositions.push_back(starPos);
}
