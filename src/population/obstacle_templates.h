#pragma once

#include <vector>

#include "engine/core/template.h"

class ObstaclesGenerator;

// Things that hang in the air of a flight level for the plane to dodge: floating rocks, hot-air
// balloons and small airships. Each has a solid collider (a hit knocks the plane) and varies its
// size and colours at random when it appears.
namespace obstacle_art {

engine::Template FloatingRockTemplate();
engine::Template BalloonTemplate();
engine::Template AirshipTemplate();
std::vector<engine::Template> ObstacleTemplates();

// Gives a generator the three obstacle templates.
void SetUpObstaclesGenerator(ObstaclesGenerator& generator);

}  // namespace obstacle_art
