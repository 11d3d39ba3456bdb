/*
 * Installs the main sky in the shared render settings before drawing, so a draw up to 0.5 or an
 * empty list can simply return.
 */
#include "population/skybox_manager.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/render/render_settings.h"

void SkyboxManager::OnFirstActivated() {
  engine::RenderSettings::skybox = skyboxMainMaterial;
  if (engine::Random::Value() <= 0.5f) return;
  if (skyboxes.empty()) {
    engine::Log::Error("SkyboxManager has no alternative skies; the main sky stays");
    return;
  }
  const int i = engine::Random::Range(0, static_cast<int>(skyboxes.size()));
  engine::RenderSettings::skybox = skyboxes[static_cast<size_t>(i)];
}
