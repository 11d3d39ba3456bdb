#pragma once

#include "engine/core/component.h"
#include "population/background_types.h"

// Sits above a group of obstacle generators so that the scene can ask them all to regenerate.
class ObstacleGeneratorRoot : public engine::Component {
 public:
  BackgroundTypes BackgroundType = BackgroundTypes::A;  // for the designer; nothing reads it

  // Calls Init on every active and enabled generator on this object and below it, in hierarchy
  // order.
  void Init();
};
