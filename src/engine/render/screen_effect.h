#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class Camera;
class RenderTexture;
class Texture;

// Distance fog that fades into a cube-map sky seen in the same direction, measured from the
// camera's depth.
struct SkyFog {
  enum class Falloff { Linear, Exponential, ExponentialSquared };
  bool enabled = false;
  Falloff falloff = Falloff::Linear;
  // How much scenery shows at distance d past `distanceOffset` (1 clear, 0 all sky; clamped):
  // linear d * linearGrad + linearOffset, exponential 2^(-density d), squared 2^(-(density d)^2).
  float linearGrad = -1.0f;
  float linearOffset = 1.0f;
  float density = 0.0f;
  float distanceOffset = 0.0f;
  // Distance along the view ray rather than by depth.
  bool radial = false;
  // The sky: a cube map, its tint, exposure and rotation about the vertical (degrees), as the
  // sky shader draws it.
  std::shared_ptr<Texture> sky;
  Color skyTint{0.5f, 0.5f, 0.5f, 0.5f};
  float skyExposure = 1.0f;
  float skyRotation = 0.0f;
  // From the camera to the corners of its far plane, in world orientation: bottom-left,
  // bottom-right, top-right, top-left.
  std::array<vec3, 4> rays{};
};

// What a camera's screen effect does to its picture this frame, as the renderer applies it.
struct EffectStep {
  enum class Kind {
    Off,         // the picture passes through
    SkyFog,      // distant pixels fade into a sky (`fog`; `fog.enabled` false passes through)
    Glow,        // the bright parts glow (`intensity`, above `threshold`)
    Saturation,  // colours scaled towards grey (`saturation`: 1 as they are, 0 grey)
    FilmGrain,   // grain and scratches, new every frame (`grain`, `scratches`)
    Image,       // the effect draws the picture itself (ScreenEffect::RenderImage)
  };
  Kind kind = Kind::Off;
  SkyFog fog;
  float intensity = 0.0f;
  float threshold = 0.0f;
  float saturation = 1.0f;
  float grain = 0.0f;
  float scratches = 0.0f;
};

// Components on a camera's object that implement this are the camera's screen effects, run in
// the order of the object's components while they are enabled: switching one off (its
// component's enabled flag) takes its pass out of the frame. The renderer asks each what it does
// this frame and applies the colour steps (fog, glow, saturation) together in one pass on the way
// to the screen.
class ScreenEffect {
 public:
  virtual ~ScreenEffect() = default;
  virtual EffectStep DescribeEffect(Camera& camera) = 0;
  // For a step of kind Image: fills `destination` from the picture so far (Graphics::Blit
  // copies). During the call the camera's depth buffer is bound to every shader as
  // _CameraDepthTexture.
  virtual void RenderImage(Camera& /*camera*/, RenderTexture& /*source*/,
                           RenderTexture& /*destination*/) {}
};

// A screen effect of the game's own: it draws the picture itself (OnRenderImage), or describes a
// fade-to-sky fog instead.
class PostProcess : public ScreenEffect {
 public:
  virtual void OnRenderImage(Camera& camera, RenderTexture& source, RenderTexture& destination) = 0;
  // An effect that is a fade-to-sky fog may describe it instead: returning true, the renderer
  // applies `fog` inside the pass that already carries bloom and colour correction on the way to
  // the screen, and OnRenderImage is not called. Left disabled, the picture passes through.
  virtual bool DescribeSkyFog(Camera& /*camera*/, SkyFog& /*fog*/) { return false; }

  EffectStep DescribeEffect(Camera& camera) final {
    EffectStep step;
    step.kind =
        DescribeSkyFog(camera, step.fog) ? EffectStep::Kind::SkyFog : EffectStep::Kind::Image;
    return step;
  }
  void RenderImage(Camera& camera, RenderTexture& source, RenderTexture& destination) final {
    OnRenderImage(camera, source, destination);
  }
};

// One of a camera's screen effects and what it does this frame.
struct CameraEffect {
  ScreenEffect* effect = nullptr;
  EffectStep step;
};
// The camera's enabled screen effects in the order of its object's components.
std::vector<CameraEffect> DescribeEffects(Camera& camera);

}  // namespace engine
