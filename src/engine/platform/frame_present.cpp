#include "engine/platform/frame_present.h"

#include "engine/platform/platform.h"
#include "engine/render/render_system.h"

namespace engine {

bool ShowPartsWherePays(RenderSystem& renderer, WindowPlatform& platform) {
  if (!renderer.softwareGl() || !platform.canShowParts()) {
    renderer.windowKeepsFrame = nullptr;
    return false;
  }
  renderer.windowKeepsFrame = [&platform] { return platform.backBufferKept(); };
  return true;
}

void StopShowingParts(RenderSystem& renderer) {
  renderer.windowKeepsFrame = nullptr;
}

void HandOverFrame(const RenderSystem& renderer, WindowPlatform& platform) {
  if (!renderer.frameChanged()) {
    platform.SkipNextSwap();
  } else if (!renderer.windowParts().empty()) {
    platform.ShowParts(renderer.windowParts());
  }
}

}  // namespace engine
