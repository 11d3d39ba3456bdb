#pragma once

#include <memory>

#include "engine/core/math.h"

namespace engine {

class Material;

enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

// The scene's look: sky material, fog and ambient light. Global, like the scene they belong to:
// a scene builder sets what its scene needs (ResetToDefaults first when it wants a clean slate).
// The fog switch may be changed around one camera's rendering (a camera's pre- and post-render
// hooks do so) and is read when that camera draws.
class RenderSettings {
 public:
  static inline bool fog = false;
  static inline Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
  static inline FogMode fogMode = FogMode::ExponentialSquared;
  static inline float fogDensity = 0.01f;
  static inline float fogStartDistance = 0.0f;
  static inline float fogEndDistance = 300.0f;
  // The sky drawn behind everything by cameras that clear to the sky; nullptr: background colour.
  static inline std::shared_ptr<Material> skybox;
  // Hemisphere ambient: faces pointing up get the sky colour, faces pointing down the ground's.
  static inline Color ambientSkyColor{0.55f, 0.60f, 0.70f, 1.0f};
  static inline Color ambientGroundColor{0.30f, 0.28f, 0.25f, 1.0f};

  static void ResetToDefaults();
};

}  // namespace engine
