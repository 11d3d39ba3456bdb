/*
 * Puts the global scene look back to the values its static members start with, and drops this
 * class's reference to the sky material.
 */
#include "engine/render/render_settings.h"

#include "engine/render/material.h"

namespace engine {

void RenderSettings::ResetToDefaults() {
  fog = false;
  fogColor = {0.5f, 0.5f, 0.5f, 1.0f};
  fogMode = FogMode::ExponentialSquared;
  fogDensity = 0.01f;
  fogStartDistance = 0.0f;
  fogEndDistance = 300.0f;
  skybox.reset();
  ambientSkyColor = {0.55f, 0.60f, 0.70f, 1.0f};
  ambientGroundColor = {0.30f, 0.28f, 0.25f, 1.0f};
}

}  // namespace engine
