#pragma once

#include <memory>

#include "engine/core/math.h"
#include "engine/render/texture.h"

// The flight screen's pictures: white shapes with soft edges, coloured by the image that shows
// them, and a few coloured ones.
namespace flight_hud_pictures {

std::shared_ptr<engine::Texture> RingTexture(float inner, float outer,
                                             const engine::Color& color = {1, 1, 1, 1});

std::shared_ptr<engine::Texture> DiscTexture(const engine::Color& color, float radius = 0.96f);

// A fuel can: a rounded body with a handle cut-out and a spout.
std::shared_ptr<engine::Texture> FuelCanTexture();

// The game's badge: a propeller plane seen from the front over a round sky.
std::shared_ptr<engine::Texture> BadgeTexture();

// The steering hint: a finger press with the stick's reach around it and four arrows.
std::shared_ptr<engine::Texture> SteerHintTexture();

// A phone held in landscape and tilted, for the tilt interface's hint.
std::shared_ptr<engine::Texture> TiltHintTexture();

}  // namespace flight_hud_pictures
