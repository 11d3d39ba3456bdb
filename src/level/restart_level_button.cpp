#include "level/restart_level_button.h"

#include "engine/core/engine.h"
#include "engine/core/time.h"

void RestartLevelButton::Restart() {
  // The failure menu leaves time stopped; the reloaded level must start at normal speed.
  engine::Time::SetTimeScale(1.0f);
  engine::LoadScene(engine::ActiveSceneName());
}
