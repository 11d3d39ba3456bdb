#pragma once

#include "engine/core/component.h"

// Runs the flight at the player's game speed (AccessSettings::GameSpeed) while it is enabled:
// the level's clock, its physics and its fuel burn all run on game time, so at 70 % a tank lasts
// 1 / 0.7 as long in real time. The speed is the engine's second factor on game time, so the
// game's own moments that write the time scale (pause, the slow motion of a completion or a
// failure) run on top of it and end at the chosen speed. Back to full speed when disabled (the
// scene ends). Apply takes up a changed setting at once (the pause card's settings), the flight's
// music too: its tune is laid out at the new tempo (GameSounds::GameplayTheme).
class GameSpeedController : public engine::Component {
 public:
  void Apply();

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
};
