#include "engine/render/screen_effect.h"

#include "engine/core/scene_object.h"
#include "engine/render/camera.h"

namespace engine {

std::vector<CameraEffect> DescribeEffects(Camera& camera) {
  std::vector<ScreenEffect*> effects;
  camera.sceneObject().GetEnabledComponents(effects);
  std::vector<CameraEffect> described;
  described.reserve(effects.size());
  for (ScreenEffect* effect : effects)
    described.push_back({effect, effect->DescribeEffect(camera)});
  return described;
}

}  // namespace engine
