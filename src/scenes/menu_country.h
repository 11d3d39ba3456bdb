#pragma once

#include "engine/core/scene.h"

// The plane's object in that view.
inline constexpr const char* kMenuFlybyName = "MenuPlane";

// The calm view behind the menus: sky and fog, the country with woods and towns, a camera
// looking over the valley and, when `withPlane`, the plane looping past in front of it.
void BuildMenuCountry(engine::Scene& scene, bool withPlane);
