/*
 * Takes one draw from the shared generator, whichever way it falls.
 */
#include "population/destroy_random.h"

#include "engine/core/random.h"
#include "engine/core/scene.h"

void DestroyRandom::OnFirstActivated() {
  if (engine::Random::Value() > 0.5f) engine::Destroy(sceneObject());
}
