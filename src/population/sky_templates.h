#pragma once

#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/material.h"

class FogColor;
class SkyboxManager;

// The skies and air colours of the flight levels.
namespace sky_art {

// Fog and background colours by level index 0 to 10: entry 0 is a pale haze (also the random
// twist's alternative); 7 to 10 run from a warm evening to a deep violet night.
std::vector<engine::Color> FogColorTable();

// Skies generated from gradients: the clear day sky, and three alternatives (hazy morning,
// golden evening, overcast). Each call paints fresh cube maps, so build them once per scene.
std::shared_ptr<engine::Material> DaySky();
std::vector<std::shared_ptr<engine::Material>> AlternativeSkies();

// Gives the manager the day sky and the alternatives, and the fog colour its table.
void SetUpSkyboxManager(SkyboxManager& manager);
void SetUpFogColor(FogColor& fog);

}  // namespace sky_art
