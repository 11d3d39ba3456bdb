#include <cmath>
#include <type_traits>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/light.h"
#include "engine/render/part_geometry.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"

// What the cameras' pictures depend on, compared with what the kept picture showed.

namespace engine {

namespace {

// A frame's look: plain values, and places and turns rounded.
struct Hasher : LookHash {
  // Places and turns to a quarter of a millimetre and a hundredth of a degree: an update that
  // changes nothing but the last bits of a float (a turn by zero degrees, a full slerp towards
  // where a bird already points) leaves the picture as it was.
  void AddPlace(const mat4& m) {
    for (int c = 0; c < 4; ++c) {
      for (int r = 0; r < 4; ++r) Add(std::lround(static_cast<double>(m[c][r]) * 4096.0));
    }
  }
};

}  // namespace

uint64_t RenderSystem::SceneSignature(const std::vector<Camera*>& cameras, bool whole) {
  Hasher h;
  // Everything that moves with the game's clock (animations, trails, the sky's drift).
  if (whole) h.Add(Time::gameTime());
  h.Add(quality);
  h.Add(backdropScale);
  h.Add(resolutionScale);  // a picture of another size has none of the last one's pixels
  for (Camera* camera : cameras) {
    h.Add(static_cast<const void*>(camera));
    if (whole) h.AddPlace(camera->viewMatrix());
    h.Add(camera->projectionMatrix());
    h.Add(camera->backgroundColor);
    h.Add(camera->clearFlags);
    h.Add(camera->cullingMask);
    for (const auto& c : camera->sceneObject().components()) {
      if (c->isActiveAndEnabled()) h.Add(static_cast<const void*>(c.get()));
    }
    for (const CameraEffect& effect : DescribeEffects(*camera)) {
      const EffectStep& step = effect.step;
      h.Add(step.kind);
      switch (step.kind) {
        case EffectStep::Kind::Glow:
          h.Add(step.intensity);
          h.Add(step.threshold);
          break;
        case EffectStep::Kind::Saturation:
          h.Add(step.saturation);
          break;
        case EffectStep::Kind::FilmGrain:
          h.Add(_frameCounts.rendered);  // film grain changes every frame
          break;
        case EffectStep::Kind::SkyFog: {
          // The fade-to-sky fog's own settings (its rays follow the camera, compared on its own).
          const SkyFog& fog = step.fog;
          h.Add(fog.enabled);
          h.Add(fog.falloff);
          h.Add(fog.linearGrad);
          h.Add(fog.linearOffset);
          h.Add(fog.density);
          h.Add(fog.distanceOffset);
          h.Add(fog.radial);
          h.Add(static_cast<const void*>(fog.sky.get()));
          h.Add(fog.skyTint);
          h.Add(fog.skyExposure);
          h.Add(fog.skyRotation);
          break;
        }
        case EffectStep::Kind::Off:
        case EffectStep::Kind::Image:
          break;
      }
    }
  }
  h.Add(RenderSettings::fog);
  h.Add(RenderSettings::fogColor);
  h.Add(RenderSettings::fogMode);
  h.Add(RenderSettings::fogDensity);
  h.Add(RenderSettings::fogStartDistance);
  h.Add(RenderSettings::fogEndDistance);
  h.Add(RenderSettings::ambientSkyColor);
  h.Add(RenderSettings::ambientGroundColor);
  AddMaterialLook(h, RenderSettings::skybox.get());
  // Whatever the game sets for every shader.
  h.Add(GlobalValuesRevision());
  Scene& scene = Engine::Current().scene();
  if (const Light* light = scene.FindFirst<Light>(); light != nullptr) {
    h.Add(light->enabled());
    h.AddPlace(light->transform().localToWorld());
    h.Add(light->color);
    h.Add(light->intensity);
  }
  _rendererStates.clear();
  for (const Renderer* renderer : scene.FindAll<Renderer>())
    _rendererStates.push_back(
        {renderer, renderer->LookRevision(), renderer->transform().localToWorld()});
  return h.value;
}

bool RenderSystem::CanDrawInPart(Camera& camera) const {
  // The game's own hooks and effects may read or write anywhere in the picture.
  if (camera.clearFlags != CameraClear::Skybox && camera.clearFlags != CameraClear::SolidColor)
    return false;
  // What lies over the finished picture is not tracked piece by piece.
  for (const Renderer* renderer : Engine::Current().scene().FindAll<Renderer>()) {
    if (renderer->drawnOverPicture && renderer->enabled()) return false;
  }
  std::vector<CameraHook*> hooks;
  camera.sceneObject().GetEnabledComponents(hooks);
  for (const CameraHook* hook : hooks) {
    if (hook->TouchesPicture()) return false;
  }
  // The fade-to-sky fog, the glow and the colour correction are colour steps of the composite,
  // each pixel's own; film grain and an effect's own pass may reach anywhere.
  for (const CameraEffect& effect : DescribeEffects(camera)) {
    if (effect.step.kind == EffectStep::Kind::FilmGrain ||
        effect.step.kind == EffectStep::Kind::Image)
      return false;
  }
  return true;
}

float RenderSystem::PixelsPerUnit(const glm::ivec2& size) const {
  return _drawnProj[1][1] * 0.5f * static_cast<float>(size.y);
}

bool RenderSystem::CameraMoved(const Camera& camera, const glm::ivec2& size) const {
  const mat4 was = glm::inverse(_drawnView), is = glm::inverse(camera.viewMatrix());
  // A step sideways shifts the nearest thing drawn most; a turn shifts everything, the corners
  // of the view a little more than its middle.
  const float step = glm::distance(vec3(was[3]), vec3(is[3]));
  float turn = 0.0f;
  for (int i = 0; i < 3; ++i) turn = std::max(turn, glm::distance(vec3(was[i]), vec3(is[i])));
  const float nearest = std::max(_drawnNearest, camera.nearClipPlane);
  return PixelsPerUnit(size) * (step / nearest + 1.5f * turn) > kCameraTolerancePixels;
}

bool RenderSystem::RendererChanged(const RendererState& state, const glm::ivec2& size) const {
  const auto drawn = _drawn.find(state.renderer);
  if (drawn == _drawn.end() || drawn->second.look != state.look) return true;
  const mat4& was = drawn->second.model;
  const mat4& is = state.model;
  if (was == is) return false;
  const glm::ivec4& rect = drawn->second.rect;
  if (rects::Empty(rect)) return true;  // out of view, it costs nothing to look again
  // How far on screen the renderer's origin moved, plus how far its turn or growth carried its
  // farthest corner from there.
  const mat4 viewProj = _drawnProj * _drawnView;
  const vec4 a = viewProj * was[3], b = viewProj * is[3];
  if (a.w < 1e-3f || b.w < 1e-3f) return true;
  const vec2 half = vec2(size) * 0.5f;
  const vec2 origin = (vec2(a) / a.w + 1.0f) * half;
  const float moved = glm::distance(origin, (vec2(b) / b.w + 1.0f) * half);
  float change = 0.0f;
  for (int i = 0; i < 3; ++i) {
    const float length = glm::length(vec3(was[i]));
    if (length <= 0.0f) return true;
    change = std::max(change, glm::distance(vec3(was[i]), vec3(is[i])) / length);
  }
  float reach = 0.0f;
  for (const vec2 corner :
       {vec2(rect.x, rect.y), vec2(rect.z, rect.y), vec2(rect.x, rect.w), vec2(rect.z, rect.w)}) {
    reach = std::max(reach, glm::distance(origin, corner));
  }
  return moved + change * reach > kPartTolerancePixels;
}

void RenderSystem::FindChanges(const std::vector<Camera*>& cameras, bool stale,
                               const glm::ivec2& size) {
  FrameContext& ctx = _context;
  _partsMode = redrawChangedParts && cameras.size() == 1 && CanDrawInPart(*cameras.front());
  const uint64_t world = SceneSignature(cameras, !_partsMode);
  if (!_partsMode) {
    Hasher total;
    total.Add(world);
    for (const RendererState& state : _rendererStates) {
      total.Add(static_cast<const void*>(state.renderer));
      total.Add(state.look);
      total.AddPlace(state.model);
    }
    ctx.camerasDue = stale || total.value != _drawnSignature;
    _drawnSignature = total.value;
    _drawnValid = false;
  } else {
    // Drawn whole when the camera moved by more than a fraction of a pixel or anything but the
    // renderers changed; otherwise in part, where renderers changed, with the camera as drawn.
    const bool moved = world != _drawnWorld || (_drawnValid && CameraMoved(*cameras.front(), size));
    const bool whole = stale || !_drawnValid || moved;
    // While the camera keeps moving (the map's glide) every picture is drawn whole: keeping
    // copies of it for parts that never come would only add two full-screen copies a frame.
    _movingFrames = moved ? _movingFrames + 1 : 0;
    std::unordered_set<const Renderer*> changed;
    if (!whole) {
      for (const RendererState& state : _rendererStates) {
        if (RendererChanged(state, size)) changed.insert(state.renderer);
      }
      std::unordered_set<const Renderer*> present;
      for (const RendererState& state : _rendererStates) present.insert(state.renderer);
      for (const auto& [renderer, drawn] : _drawn) {
        if (present.count(renderer) == 0) changed.insert(renderer);  // gone since
      }
    }
    ctx.camerasDue = whole || !changed.empty();
    if (!whole) {
      _changedRenderers = std::move(changed);
      ctx.keepView = true;
    }
    _drawnSignature = 0;
  }
  _drawnWorld = world;
}

}  // namespace engine
