#include "level/game_speed_controller.h"

#include "engine/core/time.h"
#include "game_state/access_settings.h"

void GameSpeedController::Apply() {
  if (isActiveAndEnabled()) engine::Time::SetGameSpeed(AccessSettings::GameSpeed());
}

void GameSpeedController::OnEnabled() {
  Apply();
}

void GameSpeedController::OnDisabled() {
  engine::Time::SetGameSpeed(1.0f);
}
