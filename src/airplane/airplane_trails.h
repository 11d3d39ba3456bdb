#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/trail_renderer.h"

// Switches the plane's trails on and off and wipes them. The trails are the trail renderers on
// `trailsContainer` and below it.
class AirplaneTrails : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> trailsContainer;

  virtual void ActivateTrails();
  virtual void DeactivateTrails();
  // Erases the points of every trail that is still active; after DeactivateTrails that is none
  // of the container's own.
  virtual void ClearTrails();

 private:
  std::vector<engine::TrailRenderer*> _trails;
};
