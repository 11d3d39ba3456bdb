#include "level/restart_level_button.h"

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "level/game_progress_tracker.h"
#include "level/level_fail_controller.h"

void RestartLevelButton::PrepareRestart() {
  if (auto* fail = engine::FindFirst<LevelFailController>()) fail->StopFailureFade();
  if (auto* tracker = engine::FindFirst<GameProgressTracker>()) tracker->StopClosingSequence();
  // The failure menu leaves time stopped; the reloaded level must start at normal speed.
  engine::Time::SetTimeScale(1.0f);
}

void RestartLevelButton::Restart() {
  PrepareRestart();
  engine::LoadScene(engine::ActiveSceneName());
}
