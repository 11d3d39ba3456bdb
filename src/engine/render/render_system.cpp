#include "engine/render/render_system.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/part_geometry.h"

namespace engine {

namespace {

RenderSystem* g_current = nullptr;

bool SameBatches(const std::vector<UiPainter::Batch>& a, const std::vector<UiPainter::Batch>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].texture != b[i].texture || a[i].clip != b[i].clip ||
        a[i].firstVertex != b[i].firstVertex || a[i].vertexCount != b[i].vertexCount)
      return false;
  }
  return true;
}

}  // namespace

std::optional<RenderQuality> ParseRenderQuality(std::string_view text) {
  for (RenderQuality q : {RenderQuality::Low, RenderQuality::Medium, RenderQuality::High}) {
    if (text == RenderQualityName(q)) return q;
  }
  return std::nullopt;
}

const char* RenderQualityName(RenderQuality quality) {
  switch (quality) {
    case RenderQuality::Low:
      return "low";
    case RenderQuality::Medium:
      return "medium";
    case RenderQuality::High:
      return "high";
  }
  return "medium";
}

RenderSystem::RenderSystem(std::function<glm::ivec2()> drawableSize, bool present)
    : _drawableSize(std::move(drawableSize)), _present(present) {
  g_current = this;
  glGetIntegerv(GL_MAX_SAMPLES, &_maxSamples);
  if (const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER))) {
    const std::string_view renderer(name);
    for (std::string_view software : {"llvmpipe", "softpipe", "SwiftShader", "Software"}) {
      if (renderer.find(software) != std::string_view::npos) _softwareGl = true;
    }
  }
  _skyCube = Mesh::Box(vec3(2.0f));
  _uiMesh = std::make_shared<Mesh>();
  _copy = Material::Create("Hidden/Copy");
  _bloomPrefilter = Material::Create("Hidden/BloomPrefilter");
  _blur = Material::Create("Hidden/Blur");
  _composite = Material::Create("Hidden/Composite");
  _noise = Material::Create("Hidden/NoiseAndScratches");
  _ui = Material::Create("Hidden/UI");
  _fogSky = Material::Create("Hidden/SkyFogImage");
  _farPlaneCopy = Material::Create("Hidden/FarPlaneCopy");
}

RenderSystem::~RenderSystem() {
  if (_vertexQuery != 0 && gl::ContextAlive()) glDeleteQueries(1, &_vertexQuery);
  if (g_current == this) g_current = nullptr;
}

RenderSystem* RenderSystem::Current() {
  return g_current;
}

int RenderSystem::samplesInUse() const {
  const bool multisample =
      quality == RenderQuality::High || (quality == RenderQuality::Medium && !_softwareGl);
  return multisample ? std::clamp(msaaSamples, 1, _maxSamples) : 1;
}

RenderTexture& RenderSystem::GetTemporary(int width, int height, bool depth, int samples) {
  return _images.Get(width, height, depth, samples, _frameCounts.cameraFrames);
}

void RenderSystem::ReleaseTemporary(RenderTexture& texture) {
  _images.Release(texture);
}

size_t RenderSystem::imageBytes() const {
  return ImagePool::BytesOf(_frame.get()) + ImagePool::BytesOf(_backdrop.get()) + _images.Bytes();
}

float RenderSystem::PictureScale() const {
  // Low quality and a backdrop scale draw the 3D picture smaller; the last pass stretches it
  // over the frame.
  return (quality == RenderQuality::Low ? 0.75f : 1.0f) * std::clamp(backdropScale, 0.25f, 1.0f) *
         std::clamp(resolutionScale, 0.25f, 1.0f);
}

void RenderSystem::DropUnusedImages() {
  _images.DropUnused(_frameCounts.cameraFrames, kKeepUnusedImageFrames);
  // A stale backdrop is never shown again: the next frame that keeps one draws it whole.
  if (_backdrop && !_backdropCurrent) _backdrop.reset();
}

// The frame, in order: what it must draw, how it reaches the screen, every camera's scene pass
// and effect chain, the kept picture under the UI, the UI pass and the present.
void RenderSystem::Render() {
  g_current = this;  // the Graphics helpers draw with the renderer that is drawing
  _drawCalls = 0;
  _frameChanged = false;
  _windowParts.clear();
  ++_frameCounts.rendered;
  const glm::ivec2 size = _drawableSize ? _drawableSize() : glm::ivec2(1280, 720);
  // A minimised window has no pixels: nothing to draw, and the last frame stays as it was.
  if (size.x <= 0 || size.y <= 0) return;
  const bool resized = FitFrame(size);
  const std::vector<Camera*> cameras = Camera::allCameras();
  if (!PlanFrame(cameras, resized)) return;
  _frameChanged = true;
  ++_frameCounts.drawn;
  glFrontFace(GL_CW);  // the view matrix mirrors z: counter-clockwise fronts arrive clockwise
  passTimer.BeginFrame();
  ChoosePresentMode();
  if (_context.camerasDue) DrawCameras(cameras);
  ShowKeptPicture();
  passTimer.Mark("cameras");
  UiPass();
  passTimer.Mark("ui");
  Present();
  EndFrame();
}

bool RenderSystem::FitFrame(const glm::ivec2& size) {
  if (_frame && _frame->width() == size.x && _frame->height() == size.y) return false;
  // The frame takes finished pictures and the UI, neither of which tests depth. In a window they
  // go straight into the window's framebuffer: a frame image of its own would cost a full-screen
  // copy every frame and its memory.
  _frame = _present ? RenderTexture::WindowFramebuffer(size.x, size.y)
                    : std::make_unique<RenderTexture>(size.x, size.y, false);
  _backdrop.reset();
  _composed.reset();
  _images.Clear();
  return true;
}

bool RenderSystem::PlanFrame(const std::vector<Camera*>& cameras, bool resized) {
  _context = FrameContext{};
  FrameContext& ctx = _context;
  ctx.size = _frame ? glm::ivec2(_frame->width(), _frame->height()) : glm::ivec2(0);
  _frameStart = std::chrono::steady_clock::now();
  // With a camera interval the UI is recorded first: when neither it nor the cameras are due,
  // the frame stays as it is and nothing is drawn.
  ctx.throttled = cameraInterval > 0.0 || redrawOnChange;
  // The backdrop is only kept up to date while throttled: a frame drawn without it makes it stale.
  if (!ctx.throttled) _backdropCurrent = false;
  // A frame drawn onto the kept back buffer that the window then swapped instead of copying its
  // parts (its size changed): the window shows a frame that may not fit it, and the back buffer
  // holds nothing. A whole frame is drawn at once, without waiting for a change.
  const bool partsLost = _windowPartsAsked && windowKeepsFrame != nullptr && !windowKeepsFrame();
  ctx.stale = resized || partsLost || !_backdrop || !_backdropCurrent;
  ctx.camerasDue =
      !ctx.throttled || ctx.stale ||
      std::chrono::duration<double>(_frameStart - _lastCameraDraw).count() >= cameraInterval;
  if (ctx.throttled) {
    for (Camera* camera : cameras) {
      camera->SetTargetAspect(static_cast<float>(ctx.size.x) / static_cast<float>(ctx.size.y));
    }
  }
  _changedRenderers.reset();
  if (!redrawOnChange || !redrawChangedParts) _movingFrames = 0;
  if (redrawOnChange && ctx.camerasDue) FindChanges(cameras, ctx.stale, ctx.size);
  ctx.partsMode = _partsMode;
  if (ctx.throttled) {
    RecordUi();
    ctx.uiChanged =
        _painter.vertices() != _lastUiVertices || !SameBatches(_painter.batches(), _lastUiBatches);
    _stillUiFrames = ctx.uiChanged ? 0 : _stillUiFrames + 1;
    if (ctx.uiChanged) _uiMeshCurrent = false;
    if (!ctx.camerasDue && !ctx.uiChanged) {
      _painter.Clear();
      return false;
    }
    _lastUiVertices = _painter.vertices();
    _lastUiBatches = _painter.batches();
  }
  return true;
}

void RenderSystem::ChoosePresentMode() {
  FrameContext& ctx = _context;
  // The window's framebuffer keeps nothing across a swap. While menus redraw in part a window's
  // frame is drawn into an image of its own, which keeps the last frame, UI and all, for the
  // next part to go onto, and is then copied to the window. Where the window shows frames by
  // copying parts of its back buffer instead of swapping, the back buffer itself keeps the frame
  // and the part goes straight onto it: no image and no full-size copy.
  const bool moving = _movingFrames >= 2;
  const bool composing = _present && redrawOnChange && ctx.partsMode && !moving;
  const bool inPlace = composing && windowKeepsFrame != nullptr;
  bool holdsNothing = false;
  if (!composing || inPlace) {
    _composed.reset();
    holdsNothing = inPlace && !windowKeepsFrame();
  } else if (!_composed) {
    _composed = std::make_unique<RenderTexture>(ctx.size.x, ctx.size.y, false);
    holdsNothing = true;
  }
  if (holdsNothing) {
    // Drawn whole.
    ctx.keepView = false;
    _changedRenderers.reset();
  }
  // While the UI stays as it is (a menu nobody touches) the cameras' part goes straight onto a
  // kept back buffer, with the UI over it: one pass of the GL a frame. The kept picture then lags
  // behind, and the first frame that needs it (the UI changed) draws the cameras whole.
  const bool direct =
      inPlace && ctx.camerasDue && !ctx.uiChanged && _stillUiFrames >= kStillUiFrames;
  ctx.mode = !composing ? PresentMode::Swap
             : !inPlace ? PresentMode::KeptImage
             : direct   ? PresentMode::Direct
                        : PresentMode::KeptBackBuffer;
  if (!direct && !(_backdropHolds && !ctx.stale)) {
    ctx.camerasDue = true;
    ctx.keepView = false;
    _changedRenderers.reset();
  }
  if (inPlace && !_backdrop)
    _backdrop = std::make_unique<RenderTexture>(ctx.size.x, ctx.size.y, false);
  ctx.uiTarget = ctx.mode == PresentMode::KeptImage ? _composed.get() : _frame.get();
  // Otherwise on a kept back buffer the cameras draw into the kept picture, and the part is then
  // copied onto the window with the UI over it: one pass of the GL into the window, not two.
  ctx.cameraTarget =
      ctx.mode == PresentMode::KeptBackBuffer && ctx.camerasDue ? _backdrop.get() : ctx.uiTarget;
  ctx.drawing = ctx.cameraTarget;
  SetTarget(nullptr);
}

void RenderSystem::DrawCameras(const std::vector<Camera*>& cameras) {
  FrameContext& ctx = _context;
  ++_frameCounts.cameraFrames;
  // The first camera's picture covers the whole frame when it clears its colour: nothing to
  // clear then.
  if (cameras.empty() || cameras.front()->clearFlags == CameraClear::DepthOnly ||
      cameras.front()->clearFlags == CameraClear::Nothing) {
    glDepthMask(GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    passTimer.Mark("clear");
  }
  // Pictures of another size (a menu's smaller world, a step of the dynamic resolution) have no
  // use for the last size's scratch images: they go before the new ones are made, so that the
  // two sets are never held at once.
  ctx.pictureScale = PictureScale();
  const glm::ivec2 pictureSize(
      std::max(static_cast<int>(static_cast<float>(ctx.size.x) * ctx.pictureScale), 1),
      std::max(static_cast<int>(static_cast<float>(ctx.size.y) * ctx.pictureScale), 1));
  if (pictureSize != _pictureSize) _images.Clear();
  _pictureSize = pictureSize;
  for (Camera* camera : cameras) RenderCamera(*camera);
  ctx.drawing = ctx.uiTarget;
  if (ctx.part) ++_frameCounts.partFrames;
  const bool moving = _movingFrames >= 2;
  const bool direct = ctx.mode == PresentMode::Direct;
  _backdropHolds = ctx.throttled && !moving && !direct;
  if (ctx.throttled && moving) {
    _backdropCurrent = false;  // the next frame is drawn whole again
  } else if (ctx.throttled) {
    if (!_backdrop) _backdrop = std::make_unique<RenderTexture>(ctx.size.x, ctx.size.y, false);
    // The part only, when only a part was redrawn.
    if (ctx.cameraTarget != _backdrop.get() && !direct) CopyColor(*ctx.cameraTarget, *_backdrop);
    _backdropCurrent = true;
    _lastCameraDraw = _frameStart;
  }
}

void RenderSystem::ShowKeptPicture() {
  FrameContext& ctx = _context;
  ctx.drawing = ctx.uiTarget;
  // A window's own framebuffer keeps nothing across a swap: a frame redrawn in part straight
  // into it is put together on the kept picture. The UI is then drawn over the whole frame.
  const bool wholeUi = !ctx.camerasDue ||
                       (ctx.part && (ctx.uiChanged || (_present && ctx.mode == PresentMode::Swap)));
  if (wholeUi) ctx.DrawWhole();
  if (ctx.mode == PresentMode::KeptBackBuffer) {
    BlitWithRays(*_backdrop, *_frame, *_copy, {});  // the part, or all of it
  } else if (wholeUi) {
    CopyColor(*_backdrop, *ctx.uiTarget);
  }
  if (ctx.mode == PresentMode::KeptBackBuffer || ctx.mode == PresentMode::Direct) {
    if (!ctx.pieces.empty()) {
      _windowParts = ctx.pieces;
    } else {
      _windowParts.push_back(ctx.part ? *ctx.part : glm::ivec4(0, 0, ctx.size.x, ctx.size.y));
    }
  }
}

void RenderSystem::Present() {
  FrameContext& ctx = _context;
  if (ctx.mode != PresentMode::KeptImage) return;
  // The kept image, UI and all, onto the window whole.
  ctx.DrawWhole();
  ctx.drawing = _frame.get();
  CopyColor(*_composed, *_frame);
  passTimer.Mark("present");
}

void RenderSystem::EndFrame() {
  _windowPartsAsked = !_windowParts.empty();
  _images.ReleaseAll();
  if (_context.camerasDue) DropUnusedImages();
  _context.DrawWhole();
  glDisable(GL_SCISSOR_TEST);
}

std::vector<uint8_t> RenderSystem::ReadFrame() const {
  if (!_frame) return {};
  return _frame->ReadPixels();
}

bool RenderSystem::SaveScreenshot(const std::filesystem::path& file) const {
  if (!_frame) {
    Log::Error("No frame has been rendered yet; no screenshot written");
    return false;
  }
  return WritePng(file, _frame->width(), _frame->height(), _frame->ReadPixels());
}

}  // namespace engine
