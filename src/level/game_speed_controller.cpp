#include "level/game_speed_controller.h"

#include "audio/game_sounds.h"
#include "audio/music_controller.h"
#include "engine/audio/audio_source.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "game_state/access_settings.h"

void GameSpeedController::Apply() {
  if (!isActiveAndEnabled()) return;
  engine::Time::SetGameSpeed(AccessSettings::GameSpeed());
  // The flight's tune at the new tempo: started again from its top if it was under way, and
  // left paused if it was (the pause card's settings).
  MusicController* music = engine::FindFirst<MusicController>();
  engine::AudioSource* track = music != nullptr ? music->gameplay.get() : nullptr;
  if (track == nullptr) return;
  const engine::AudioClipPtr wanted = GameSounds::GameplayTheme(AccessSettings::GameSpeedPercent());
  if (track->clip == wanted) return;
  const bool paused = track->isPaused();
  const bool going = paused || track->isPlaying();
  track->clip = wanted;
  if (!going) return;
  track->Play();
  if (paused) track->Pause();
}

void GameSpeedController::OnEnabled() {
  Apply();
}

void GameSpeedController::OnDisabled() {
  engine::Time::SetGameSpeed(1.0f);
}
