#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <optional>
#include <vector>

namespace engine {

class RenderTexture;

// How a frame reaches the screen, chosen once at the start of the frame.
enum class PresentMode {
  // The frame is drawn whole into the frame (the window's framebuffer, or the renderer's own
  // image offscreen) and shown by a swap.
  Swap,
  // The window keeps nothing across a swap: a frame drawn in part is put together on an image of
  // the renderer's own, which keeps the last frame, UI and all, and copied to the window whole.
  KeptImage,
  // The window's back buffer keeps the last frame shown (it is shown by copying parts of it, not
  // by a swap): the cameras draw into the kept picture, whose changed part is then copied onto
  // the back buffer with the UI over it.
  KeptBackBuffer,
  // As KeptBackBuffer while the UI stays as it is: the cameras' changed part goes straight onto
  // the back buffer, under the UI. The kept picture then lags behind.
  Direct,
};

// What every pass of a frame reads: where it draws, which part of the frame it redraws and at
// what scale the cameras' pictures are. Made afresh at the start of each frame.
struct FrameContext {
  glm::ivec2 size{0};  // the frame's size in pixels
  PresentMode mode = PresentMode::Swap;
  // The cameras are drawn only now and then (a camera interval, or when something changed), and
  // their last picture is kept under the UI.
  bool throttled = false;
  bool stale = false;         // the kept picture is not of this frame's size or world
  bool partsMode = false;     // the frame may be drawn in part
  bool camerasDue = false;    // the cameras are drawn this frame
  bool uiChanged = true;      // the UI differs from the last frame's
  bool keepView = false;      // drawn in part, from where the camera stood for the kept picture
  float pictureScale = 1.0f;  // the cameras' pictures' share of the frame's width and height
  // The camera being drawn had its fade-to-sky fog applied by its scene pass: its effect chain
  // leaves that fog out.
  bool skyFogInScene = false;
  // Where the cameras' pictures land, and where the UI is drawn: the frame, the kept image or
  // the kept picture.
  RenderTexture* cameraTarget = nullptr;
  RenderTexture* uiTarget = nullptr;
  // What SetTarget(nullptr) binds: cameraTarget during the cameras, uiTarget after them.
  RenderTexture* drawing = nullptr;
  // The part of the frame being redrawn, in frame pixels (x0 y0 x1 y1 from the bottom-left, x1
  // and y1 past the end); none when the whole frame is drawn.
  std::optional<glm::ivec4> part;
  // Its pieces, when it is drawn as more than one (the part is then their bounding box).
  std::vector<glm::ivec4> pieces;

  // Back to the whole frame.
  void DrawWhole() {
    part.reset();
    pieces.clear();
  }
};

}  // namespace engine
