#pragma once

#include "engine/core/component.h"
#include "engine/render/camera.h"

// Switches the global fog to `enableFog` while its camera renders, and back afterwards, so that
// one camera (a UI or map camera, say) can draw without the level's fog or with it alone.
class CameraFogSetting : public engine::Component, public engine::CameraHook {
 public:
  bool enableFog = true;
  bool previousFogState = false;  // the global switch saved before this camera rendered

  void OnPreRender(engine::Camera& camera) override;
  void OnPostRender(engine::Camera& camera) override;
  bool TouchesPicture() const override { return false; }
};
