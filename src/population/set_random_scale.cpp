/*
 * Draws one number for all three axes, so proportions are kept.
 */
#include "population/set_random_scale.h"

#include "engine/core/random.h"

void SetRandomScale::OnFirstActivated() {
  const float s = engine::Random::Range(minScale, maxScale);
  transform().SetLocalScale({s, s, s});
}
