/*
 * Game events only set a target volume; the per-frame step then moves the source towards it.
 */
#include "audio/game_music.h"

#include <algorithm>

#include "engine/core/time.h"
#include "game_state/game_model.h"

void GameMusic::OnEnabled() {
  GameModel::OnPlayerWin.Add<&GameMusic::HandlePlayerWin>(this);
  GameModel::OnStart.Add<&GameMusic::HandleStart>(this);
}

void GameMusic::OnDisabled() {
  GameModel::OnPlayerWin.Remove<&GameMusic::HandlePlayerWin>(this);
  GameModel::OnStart.Remove<&GameMusic::HandleStart>(this);
}

void GameMusic::HandlePlayerWin() {
  targetVolume = WIN_VOLUME;
}

void GameMusic::HandleStart() {
  targetVolume = maxTargetVolume;
}

void GameMusic::OnFrame() {
  engine::AudioSource* source = audio.get();
  if (source == nullptr) return;
  const float step = VOLUME_CHANGE_RATE * engine::Time::deltaTime();
  const float volume = source->volume();
  // The clamp caps the move and lands exactly on the target: with a 0.02 s frame, 1.0 heading for
  // 0.1 drops to 0.99.
  source->SetVolume(volume + std::clamp(targetVolume - volume, -step, step));
}
