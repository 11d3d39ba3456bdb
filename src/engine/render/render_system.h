#pragma once

#include <array>
#include <chrono>
#include <filesystem>
#include <functional>
#include <glm/vec2.hpp>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/system.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/draws.h"
#include "engine/render/frame_context.h"
#include "engine/render/frame_profile.h"
#include "engine/render/graphics.h"
#include "engine/render/image_pool.h"
#include "engine/render/material.h"
#include "engine/render/material_binding.h"
#include "engine/render/mesh.h"
#include "engine/render/render_texture.h"
#include "engine/render/ui_painter.h"

namespace engine {

// How much the renderer spends on a frame. High: smooth edges (multisampling) everywhere. Medium,
// the default: multisampling only where the GL draws it cheaply (a GPU; a software rasteriser
// pays for every sample), otherwise the same picture. Low, for weak phones: the 3D picture at
// three quarters of the resolution (stretched to the screen; the UI stays sharp), no
// multisampling, and round shapes simplified where that changes them by under two pixels (half
// of one otherwise).
enum class RenderQuality { Low, Medium, High };
// The stored setting's key; its value is a quality's name.
inline constexpr const char* kRenderQualityKey = "RENDER_QUALITY";
// "low", "medium", "high"; nullopt for anything else.
std::optional<RenderQuality> ParseRenderQuality(std::string_view text);
const char* RenderQualityName(RenderQuality quality);

class Renderer;

// The GL renderer, an engine system: at step 6 of every frame it draws each enabled camera in
// ascending depth (pre-render hooks, opaque things front to back, the sky, transparent things by
// sorting order then back to front, the camera's screen effects, post-render hooks), then the UI
// (UiPainter's drawers), into its frame: the window's framebuffer, or an image of its own where
// it does not present (offscreen, tests). Renderers on inactive objects, disabled ones, those on
// layers the camera's mask leaves out and static meshes out of view are skipped. Needs a current
// GL context (the window's) for its whole life; the game adds it with engine.AddSystem once the
// window exists, and headless runs have none.
class RenderSystem : public EngineSystem {
 public:
  // `drawableSize` gives the size to render at each frame (the window's drawable, or a fixed
  // offscreen size); with `present` each frame is drawn straight into the default framebuffer
  // (the window's), for the platform to swap.
  RenderSystem(std::function<glm::ivec2()> drawableSize, bool present);
  ~RenderSystem() override;
  static RenderSystem* Current();

  void Render() override;

  // The last finished frame: cameras, effects and UI. When presenting it is the window's
  // framebuffer, which holds the frame until the buffers are swapped: read it before then.
  RenderTexture* frame() const { return _frame.get(); }
  std::vector<uint8_t> ReadFrame() const;
  // Writes the last finished frame as a PNG; logs and returns false when it can't.
  bool SaveScreenshot(const std::filesystem::path& file) const;

  int drawCallsLastFrame() const { return _drawCalls; }

  // Samples per pixel of the cameras' pictures where the quality multisamples: 4 smooths the
  // edges of the low-poly shapes; 1 draws single-sampled. Limited to what the GL allows.
  int msaaSamples = 4;
  RenderQuality quality = RenderQuality::Medium;
  // The GL rasterises on the CPU (multisampling and full-screen passes are dear there).
  bool softwareGl() const { return _softwareGl; }
  // What the quality and the GL make of msaaSamples.
  int samplesInUse() const;

  // Per-pass timing of every frame (off by default: it waits for the GL at each pass).
  PassTimer passTimer;
  // Draws the frame rate in the top-left corner.
  bool showFps = false;
  // Seconds between redraws of the cameras (0: every frame). Between them the last 3D picture is
  // kept under the UI, and a frame whose UI is as it was is not drawn at all (frameChanged()
  // says so): menus and the map cost next to nothing while nothing moves.
  double cameraInterval = 0.0;
  // The cameras are redrawn only when what they show has changed: the cameras, their effects, the
  // light, fog and sky, the renderers with their places and materials, game time. A frozen world
  // (paused, behind the policy) then costs one 3D picture instead of one every interval.
  bool redrawOnChange = false;
  // With redrawOnChange, a change confined to renderers that cover a small part of the frame (a
  // plane flying round in front of a still camera, an idling propeller) redraws only that part,
  // where they were and where they are, through the whole chain: the scene, the camera's effects
  // and the UI over it. The rest of the frame is kept as it was. The camera, the light, fog, sky
  // or effects changing, or the part growing past a third of the frame, redraws all of it. Only a
  // single camera with a plain background and no hooks or effects of the game's own is drawn so.
  bool redrawChangedParts = false;
  // The cameras draw at this fraction of the frame's width and height (on top of what the
  // quality asks), stretched over the frame by their last pass: a moving backdrop behind a menu
  // costs a fraction of its pixels. The UI stays sharp.
  float backdropScale = 1.0f;
  // The dynamic resolution's scale of the cameras' pictures (DynamicResolution), on top of the
  // quality's and the backdrop's.
  float resolutionScale = 1.0f;
  // Set where the window can show a part of its back buffer without a swap (which would leave
  // the back buffer undefined); says whether the back buffer still holds the last frame shown.
  // A frame drawn in part then goes straight onto it, and windowPart() says what to show.
  // Otherwise such a frame is put together on an image of the renderer's own, which keeps the
  // last frame, and copied to the window whole.
  std::function<bool()> windowKeepsFrame;
  // After a Render() that drew onto the window's kept back buffer: the parts of the frame it
  // changed (frame pixels, x0 y0 x1 y1 from the bottom-left, x1 and y1 past the end; the whole
  // frame is one part). Those parts must be shown by a copy (WindowPlatform::ShowParts), not by
  // a swap. Empty otherwise.
  const std::vector<glm::ivec4>& windowParts() const { return _windowParts; }
  // Whether the last Render() drew anything new.
  bool frameChanged() const { return _frameChanged; }
  // Frames asked for, frames drawn (UI at least) and frames that drew the cameras, since the
  // renderer was made: what a still screen costs, whatever the machine's speed.
  struct FrameCounts {
    long rendered = 0;
    long drawn = 0;
    long cameraFrames = 0;
    long partFrames = 0;  // of the cameraFrames, those that redrew only a part of the frame
  };
  const FrameCounts& frameCounts() const { return _frameCounts; }

  // For screen effects and the Graphics helpers: a scratch image of this size, returned with
  // ReleaseTemporary (or at the end of the frame).
  RenderTexture& GetTemporary(int width, int height, bool depth = false, int samples = 1);
  void ReleaseTemporary(RenderTexture& texture);
  // Bytes of the images the renderer holds between frames: the frame, the kept backdrop and the
  // scratch images (the driver's copies; 4 bytes a pixel of colour and of depth, times samples).
  size_t imageBytes() const;
  // A scratch image that has not been used for this many frames with the 3D scene is let go
  // (at once when no picture of its size was drawn in the last one: the menu's smaller backdrop
  // once a flight runs), and so is the kept backdrop once the world is drawn without it. Frames
  // without the 3D scene (a still menu) do not count. When the pictures change size, every
  // scratch image goes before the first picture of the new size is made.
  static constexpr long kKeepUnusedImageFrames = 60;

  // Renderer internals shared with the Graphics helpers.
  void SetTarget(RenderTexture* target);
  RenderTexture* target() const { return _target; }
  void DrawScreenQuad(Material& material, const std::array<vec3, 4>& positions,
                      const std::array<vec2, 4>& uv0, const std::array<vec3, 4>& uv1,
                      const mat4& projection);
  // Draws `source` through `material` over all of `destination`, with `rays` (bottom-left,
  // bottom-right, top-right, top-left) as the corners' second texture coordinates.
  void BlitWithRays(RenderTexture& source, RenderTexture& destination, Material& material,
                    const std::array<vec3, 4>& rays);

 private:
  // The frame (render_system.cpp): its size, what it must draw and how it reaches the screen.
  // Makes the frame's image fit `size`; true when it was made anew.
  bool FitFrame(const glm::ivec2& size);
  // Decides whether the cameras are due and whether anything is drawn at all (false: the frame
  // stays as it is).
  bool PlanFrame(const std::vector<Camera*>& cameras, bool resized);
  // Chooses the present mode and the images the cameras and the UI draw into.
  void ChoosePresentMode();
  // Every camera's scene pass and effect chain, then the kept picture brought up to date.
  void DrawCameras(const std::vector<Camera*>& cameras);
  // Puts the kept picture (or its redrawn part) under the UI where the cameras did not draw
  // straight into the frame.
  void ShowKeptPicture();
  void Present();
  void EndFrame();
  void DropUnusedImages();
  // The share of the frame's width and height the cameras draw their pictures at.
  float PictureScale() const;
  void CopyColor(const RenderTexture& source, const RenderTexture& destination);

  // The scene pass of one camera (scene_pass.cpp): hooks, uniforms, collect, sort, opaque, sky,
  // transparent, resolve, then its effect chain.
  void RenderCamera(Camera& camera);
  void DrawItems(std::vector<DrawItem>& items, const FrameUniforms& frame);
  // DrawItems once for each piece of the part being redrawn, with the items that reach into it.
  void DrawInPieces(std::vector<DrawItem>& items, const FrameUniforms& frame,
                    const RenderTexture& target);
  void DrawSky(Material& sky, const FrameUniforms& frame);
  // The renderers drawn over the camera's finished picture (Renderer::drawnOverPicture).
  void DrawOverPicture(std::vector<DrawItem>& items, const FrameUniforms& frame);

  // The effect chain of one camera (effect_chain.cpp): fog sky, bloom, composite.
  void RunEffects(Camera& camera, RenderTexture& picture);
  // The colour steps of the camera's effects that wait to be applied in one pass.
  struct PendingComposite {
    std::optional<SkyFog> fog;        // applied first, to the picture as it stands
    RenderTexture* fogSky = nullptr;  // the fog's sky behind each pixel, a temporary
    RenderTexture* glow = nullptr;    // bloom's blurred glow, a temporary
    float intensity = 0.0f;
    std::optional<float> saturation;
    bool empty() const { return !fog && glow == nullptr && !saturation; }
  };
  // The sky `fog` fades into, seen through each pixel of `source`, drawn at a quarter of its size
  // into a temporary (released by the caller): the fog's passes look it up instead of sampling
  // the sky's cube map at every pixel.
  RenderTexture& DrawFogSky(const SkyFog& fog, RenderTexture& source);
  // Points a material of a fog-applying shader at `pending`'s fog (or none).
  static void UseSkyFog(Material& material, const PendingComposite& pending);
  // Blurs the bright parts of `source` (fogged by the pending fog first, when there is one) into
  // a quarter-size temporary (released by the caller).
  RenderTexture& BloomGlow(float threshold, RenderTexture& source, const PendingComposite& pending);
  void Composite(PendingComposite& pending, RenderTexture& source, RenderTexture& destination);
  // Film grain and scratches over `source`, with the renderer's own random draws.
  void DrawNoise(const EffectStep& noise, RenderTexture& source, RenderTexture& destination);

  // The UI pass (ui_pass.cpp).
  void UiPass();
  void RecordUi();
  void DrawUi();
  void DrawFps();

  // What changed since the kept picture (scene_changes.cpp), with redrawOnChange.
  // A hash of everything the cameras' pictures depend on but the renderers, and each renderer's
  // look and place in _rendererStates (see redrawOnChange). `whole`: the game's clock and the
  // cameras' places count too; otherwise the clock counts only for what changes with it in
  // place (a trail fading), and the camera is compared on its own.
  uint64_t SceneSignature(const std::vector<Camera*>& cameras, bool whole);
  // Whether the camera's picture can be redrawn in part (see redrawChangedParts).
  bool CanDrawInPart(Camera& camera) const;
  // Compares what is to be drawn with the kept picture: sets the context's camerasDue, keepView
  // and changedRenderers.
  void FindChanges(const std::vector<Camera*>& cameras, bool stale, const glm::ivec2& size);

  std::function<glm::ivec2()> _drawableSize;
  bool _present;
  std::unique_ptr<RenderTexture> _frame;
  std::unique_ptr<RenderTexture> _backdrop;  // the cameras' last picture, with a camera interval
  // A window's frame while menus draw in part: it keeps the last one across swaps.
  std::unique_ptr<RenderTexture> _composed;
  FrameContext _context;  // the frame being drawn
  // When the frame being drawn started, and when the cameras were last drawn.
  std::chrono::steady_clock::time_point _frameStart;
  std::chrono::steady_clock::time_point _lastCameraDraw;
  bool _backdropCurrent = false;
  // The kept picture shows the cameras' last picture everywhere (frames drawn straight onto a
  // kept back buffer leave it behind).
  bool _backdropHolds = false;
  int _stillUiFrames = 0;       // frames in a row the UI stayed as it was
  bool _uiMeshCurrent = false;  // the UI mesh on the GL holds the UI as recorded
  static constexpr int kStillUiFrames = 15;
  uint64_t _drawnSignature = 0;  // SceneSignature() of the backdrop, with redrawOnChange
  uint64_t _drawnWorld = 0;      // the part of it that is not the renderers'
  // Drawing in part (see redrawChangedParts): each renderer as the kept picture shows it, the
  // camera it was seen from, and what this frame found changed since.
  struct RendererState {
    const Renderer* renderer = nullptr;
    uint64_t look = 0;  // everything but its place
    mat4 model{1.0f};
  };
  struct DrawnRenderer {
    uint64_t look = 0;
    mat4 model{1.0f};
    // Where its draws lay (frame pixels, x0 y0 x1 y1 from the bottom-left, x1 and y1 past the
    // end; empty when out of view).
    glm::ivec4 rect{0};
  };
  // A renderer that moved by less than this many pixels on screen since the kept picture was
  // drawn counts as unchanged (a plane settling on its wheels); so does the camera (easing after
  // it by half a millimetre a frame). The camera may lag further: the whole picture, and what is
  // redrawn in part, is seen from where it stood, so nothing on screen disagrees.
  static constexpr float kPartTolerancePixels = 0.5f;
  static constexpr float kCameraTolerancePixels = 1.0f;
  float PixelsPerUnit(const glm::ivec2& size) const;
  bool CameraMoved(const Camera& camera, const glm::ivec2& size) const;
  bool RendererChanged(const RendererState& state, const glm::ivec2& size) const;
  std::vector<RendererState> _rendererStates;  // this frame's, from SceneSignature
  std::unordered_map<const Renderer*, DrawnRenderer> _drawn;
  mat4 _drawnView{1.0f};
  mat4 _drawnProj{1.0f};
  float _drawnNearest = 0.0f;  // how near the nearest thing drawn was to the camera
  bool _drawnValid = false;    // whether the above describe the kept picture
  bool _partsMode = false;     // the frames since the last planned one may be drawn in part
  int _movingFrames = 0;       // camera frames in a row that the camera moved in
  // Renderers that look different since the backdrop was drawn, or are gone; set while the
  // frame is drawn in part.
  std::optional<std::unordered_set<const Renderer*>> _changedRenderers;
  // See windowParts().
  std::vector<glm::ivec4> _windowParts;
  bool _windowPartsAsked = false;  // the last frame drawn was to be shown by copying parts
  std::vector<UiVertex> _lastUiVertices;
  std::vector<UiPainter::Batch> _lastUiBatches;
  bool _frameChanged = false;
  FrameCounts _frameCounts;
  RenderTexture* _target = nullptr;
  ImagePool _images;
  glm::ivec2 _pictureSize{0};  // the cameras' picture size of the last frame that drew them
  std::shared_ptr<Mesh> _skyCube;
  std::shared_ptr<Mesh> _uiMesh;
  DrawBatcher _batcher;
  ScreenQuad _quad;
  // Counts the vertices the GL really shades in the opaque pass of measured frames, where the GL
  // can tell (desktop GL's pipeline statistics); 0 elsewhere.
  GLuint _vertexQuery = 0;
#ifndef __EMSCRIPTEN__
  unsigned _shadedQueryFrames = 0;
#endif
  std::shared_ptr<Material> _copy, _bloomPrefilter, _blur, _composite, _noise, _ui, _fogSky,
      _farPlaneCopy;
  UiPainter _painter;
  int _drawCalls = 0;
  int _maxSamples = 1;
  bool _softwareGl = false;
  uint32_t _noiseState = 12345;
  // --show-fps: frames counted since the shown figure was last updated.
  std::chrono::steady_clock::time_point _fpsSince;
  int _fpsFrames = 0;
  std::string _fpsText;
};

// PNG writing for screenshots (RGBA rows, top row first).
bool WritePng(const std::filesystem::path& file, int width, int height,
              const std::vector<uint8_t>& rgba);

}  // namespace engine
