/*
 * Draws a level's fog colour once and applies it on every Init that gets through. The last level
 * and the chosen colour are static, so a new instance at the same level skips the draws and only
 * applies the colour again.
 */
#include "population/fog_color.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/render/camera.h"
#include "engine/render/render_settings.h"
#include "game_state/game_model.h"

void FogColor::OnFirstActivated() {
  Instance = this;
  Init();
}

// Levels 7 to 10 skip the loop; 85 gives 8, and 1234 gives 123, 12, then 1.
int FogColor::LevelIndexFor(int level) {
  int k = level;
  // Single-precision product, truncated: 110 gives 11, then 1.
  while (k >= 11) k = static_cast<int>(static_cast<float>(k) * 0.1f);
  return k;
}

void FogColor::Init() {
  const int level = GameModel::Level();
  if (level < FIRST_COLOURED_LEVEL) return;  // the scene keeps its own colours

  if (level != _lastLevel) {
    const int k = LevelIndexFor(level);
    if (k >= static_cast<int>(colors.size())) {
      engine::Log::Error("FogColor: no colour for level index " + std::to_string(k));
      return;
    }
    // Set only after the range check, so a level with no colour is looked up again at the next
    // Init.
    _lastLevel = level;
    levelIndex = k;
    engine::Log::Info("levelIndex = " + std::to_string(k));
    currentColor = FinalColor = colors[static_cast<size_t>(k)];
    inited = true;

    // The second draw is made only when this one fails, hence 0.7 * 0.4 = 0.28 for entry 0.
    if (engine::Random::Value() > 0.7f) {
      FinalColor = engine::Color(0.0f, 0.0f, 0.0f, 1.0f);
    } else if (engine::Random::Value() > 0.6f) {
      FinalColor = colors[0];
    } else {
      // Three draws, red first; the components may go below 0.
      FinalColor.r -= engine::Random::Value() * 0.35f;
      FinalColor.g -= engine::Random::Value() * 0.35f;
      FinalColor.b -= engine::Random::Value() * 0.35f;
    }
  }

  if (engine::Camera* camera = engine::Camera::main()) camera->backgroundColor = FinalColor;
  engine::RenderSettings::fogColor = FinalColor;
}
