/*
 * Toggles the trail container and clears the trail renderers found under it; a missing container
 * makes these calls do nothing.
 */
#include "airplane/airplane_trails.h"

void AirplaneTrails::ActivateTrails() {
  if (engine::SceneObject* container = trailsContainer.get()) container->SetActive(true);
}

void AirplaneTrails::DeactivateTrails() {
  if (engine::SceneObject* container = trailsContainer.get()) container->SetActive(false);
}

void AirplaneTrails::ClearTrails() {
  engine::SceneObject* container = trailsContainer.get();
  if (container == nullptr) return;
  // The list is reused between calls, so pointers from the previous one are dropped first.
  _trails.clear();
  container->GetComponentsInChildren<engine::TrailRenderer>(_trails);
  for (engine::TrailRenderer* trail : _trails) trail->Clear();
}
