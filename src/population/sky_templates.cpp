/*
 * Builds the sky materials and fog colours in code and hands them to the components that use them.
 * Each sky starts as a default GradientSky, gets some fields replaced and becomes a material
 * through CreateMaterial, so a field not named here keeps its default.
 */
#include "population/sky_templates.h"

#include "engine/render/sky.h"
#include "population/fog_color.h"
#include "population/skybox_manager.h"

namespace sky_art {

using engine::Color;
using engine::GradientSky;

// The position in the list is the level index, so an inserted row shifts the colour of each level
// after it.
std::vector<Color> FogColorTable() {
  return {
      {0.78f, 0.86f, 0.92f, 1.0f},  // 0: pale haze
      {0.70f, 0.82f, 0.95f, 1.0f},  // 1: clear blue
      {0.82f, 0.88f, 0.80f, 1.0f},  // 2: green valley air
      {0.92f, 0.86f, 0.74f, 1.0f},  // 3: dusty summer
      {0.88f, 0.78f, 0.82f, 1.0f},  // 4: rose morning
      {0.76f, 0.80f, 0.86f, 1.0f},  // 5: grey rain
      {0.94f, 0.82f, 0.62f, 1.0f},  // 6: late afternoon
      {0.96f, 0.70f, 0.46f, 1.0f},  // 7: warm evening
      {0.86f, 0.52f, 0.44f, 1.0f},  // 8: red sunset
      {0.56f, 0.42f, 0.62f, 1.0f},  // 9: dusk
      {0.30f, 0.26f, 0.48f, 1.0f},  // 10: violet night
  };
}

// Only the seed is set, so this is the default look.
std::shared_ptr<engine::Material> DaySky() {
  GradientSky sky;
  sky.seed = 3;
  return sky.CreateMaterial();
}

std::vector<std::shared_ptr<engine::Material>> AlternativeSkies() {
  GradientSky morning;
  morning.zenith = {0.45f, 0.62f, 0.85f, 1.0f};
  morning.horizon = {0.95f, 0.86f, 0.80f, 1.0f};
  // Not of unit length: 0.15 over about 0.907 puts the sun some 9.5 degrees up, taking y as up.
  morning.sunDirection = {-0.8f, 0.15f, 0.4f};
  morning.sunColor = {1.0f, 0.88f, 0.70f, 1.0f};
  morning.cloudCover = 0.3f;
  morning.seed = 11;

  GradientSky evening;
  evening.zenith = {0.28f, 0.30f, 0.58f, 1.0f};
  evening.horizon = {0.98f, 0.66f, 0.40f, 1.0f};
  evening.ground = {0.35f, 0.30f, 0.32f, 1.0f};
  // Lower than in the morning, about 5 degrees, and on the opposite side, as x and z change sign.
  evening.sunDirection = {0.7f, 0.08f, -0.5f};
  evening.sunColor = {1.0f, 0.60f, 0.30f, 1.0f};
  evening.sunSizeDegrees = 4.0f;
  evening.cloudColor = {1.0f, 0.80f, 0.70f, 1.0f};
  evening.seed = 23;

  GradientSky overcast;
  overcast.zenith = {0.55f, 0.60f, 0.66f, 1.0f};
  overcast.horizon = {0.80f, 0.82f, 0.84f, 1.0f};
  overcast.cloudCover = 0.85f;
  overcast.cloudColor = {0.90f, 0.91f, 0.93f, 1.0f};
  overcast.sunSizeDegrees = 0.5f;
  overcast.seed = 37;

  return {morning.CreateMaterial(), evening.CreateMaterial(), overcast.CreateMaterial()};
}

void SetUpSkyboxManager(SkyboxManager& manager) {
  manager.skyboxMainMaterial = DaySky();
  manager.skyboxes = AlternativeSkies();
}

void SetUpFogColor(FogColor& fog) {
  fog.colors = FogColorTable();
}

}  // namespace sky_art
