/*
 * Marks its object to survive scene loads when first activated.
 */
#include "ui/dont_destroy_on_load.h"

#include "engine/core/scene_object.h"

void DontDestroyOnLoad::OnFirstActivated() {
  sceneObject().SetSurvivesLoads();
}
