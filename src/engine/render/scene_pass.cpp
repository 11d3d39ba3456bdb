#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/render/light.h"
#include "engine/render/part_geometry.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"

// The scene pass of one camera: its hooks, the frame's uniforms, the draws collected, culled and
// sorted, the opaque things, the sky, the transparent things and the resolve of a multisampled
// picture, which then goes through the camera's effect chain into the frame.

namespace engine {

namespace {

using rects::Area;
using rects::Empty;
using rects::Overlap;
using rects::Unite;

// The camera's fade-to-sky fog, when it is the first of its screen effects (so that no effect
// sees the picture before it), is enabled and has a sky to fade into.
bool FirstSkyFog(Camera& camera, SkyFog& fog) {
  for (const CameraEffect& effect : DescribeEffects(camera)) {
    if (effect.step.kind == EffectStep::Kind::Off) continue;
    if (effect.step.kind != EffectStep::Kind::SkyFog) return false;
    fog = effect.step.fog;
    return fog.enabled && fog.sky;
  }
  return false;
}

// How far along the view axis the camera's first fade-to-sky fog (above) leaves `clarity` or
// less of the scenery (1 clear, 0 all sky); infinity without one.
float SkyFogDistance(Camera& camera, float clarity) {
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  SkyFog fog;
  if (!FirstSkyFog(camera, fog)) return kInfinity;
  // The fog measures by depth or along the ray, which is never shorter, so a distance along
  // the view axis is safe for both.
  const float halvings = std::log2(1.0f / clarity);  // 9 for 1/512
  float d = kInfinity;
  switch (fog.falloff) {
    case SkyFog::Falloff::Linear:
      if (fog.linearGrad < 0.0f) d = (clarity - fog.linearOffset) / fog.linearGrad;
      break;
    case SkyFog::Falloff::Exponential:
      if (fog.density > 0.0f) d = halvings / fog.density;
      break;
    case SkyFog::Falloff::ExponentialSquared:
      if (fog.density > 0.0f) d = std::sqrt(halvings) / fog.density;
      break;
  }
  return std::max(d, 0.0f) + std::max(fog.distanceOffset, 0.0f);
}

// Where the sky fog leaves less than half a step of 8 bits of the scenery: everything farther
// is sky on screen.
float SkyFogViewDistance(Camera& camera) {
  return SkyFogDistance(camera, 1.0f / 512.0f);
}

}  // namespace

void RenderSystem::RenderCamera(Camera& camera) {
  FrameContext& ctx = _context;
  camera.SetTargetAspect(static_cast<float>(ctx.cameraTarget->width()) /
                         static_cast<float>(ctx.cameraTarget->height()));
  const float scale = PictureScale();
  const int w =
      std::max(static_cast<int>(static_cast<float>(ctx.cameraTarget->width()) * scale), 1);
  const int h =
      std::max(static_cast<int>(static_cast<float>(ctx.cameraTarget->height()) * scale), 1);

  std::vector<CameraHook*> hooks;
  camera.sceneObject().GetEnabledComponents(hooks);
  for (CameraHook* hook : hooks) hook->OnPreRender(camera);
  passTimer.Mark("scripts");

  RenderTexture& picture = GetTemporary(w, h, true);
  // Drawn multisampled, then resolved into `picture`, which the screen effects read.
  const int samples = samplesInUse();
  RenderTexture* multisampled = samples > 1 ? &GetTemporary(w, h, true, samples) : nullptr;
  RenderTexture& drawTarget = multisampled != nullptr ? *multisampled : picture;
  if (camera.clearFlags == CameraClear::DepthOnly || camera.clearFlags == CameraClear::Nothing) {
    // The camera draws over what the cameras before it drew. The window's framebuffer cannot be
    // sampled: its picture is copied out first.
    RenderTexture* below = ctx.cameraTarget;
    if (!below->colorTexture()) {
      below = &GetTemporary(ctx.cameraTarget->width(), ctx.cameraTarget->height());
      CopyColor(*ctx.cameraTarget, *below);
    }
    Graphics::Blit(*below, drawTarget);
    if (below != ctx.cameraTarget) ReleaseTemporary(*below);
  }
  FrameUniforms frame;
  frame.view = camera.viewMatrix();
  frame.proj = camera.projectionMatrix();
  frame.cameraPos = camera.transform().position();
  if (ctx.keepView) {
    // Drawn in part: as the rest of the picture was, from where the camera then stood.
    frame.view = _drawnView;
    frame.proj = _drawnProj;
    frame.cameraPos = vec3(glm::inverse(_drawnView)[3]);
  }
  frame.viewProj = frame.proj * frame.view;
  Scene& scene = Engine::Current().scene();
  if (Light* light = scene.FindFirst<Light>(); light != nullptr && light->enabled()) {
    frame.lightDir = light->transform().forward();
    frame.lightColor = vec3(light->color.r, light->color.g, light->color.b) * light->intensity;
  } else {
    frame.lightDir = glm::normalize(vec3(0.3f, -1.0f, 0.4f));
    frame.lightColor = vec3(0.9f);
  }
  const Color sky = RenderSettings::ambientSkyColor, ground = RenderSettings::ambientGroundColor;
  frame.ambientSky = {sky.r, sky.g, sky.b};
  frame.ambientGround = {ground.r, ground.g, ground.b};
  // Read after the pre-render hooks: a camera's fog switch applies to its own drawing only.
  frame.fogMode = RenderSettings::fog ? static_cast<int>(RenderSettings::fogMode) : 0;
  frame.fogColor = RenderSettings::fogColor.ToVec4();
  frame.fogParams = {RenderSettings::fogDensity, RenderSettings::fogStartDistance,
                     RenderSettings::fogEndDistance};

  DrawList list(frame.cameraPos, frame.viewProj, SkyFogViewDistance(camera));
  // Simpler shapes where they differ by under half a pixel; on low quality (weak phones) by under
  // two.
  list.SetDetail(frame.proj[1][1] * 0.5f * static_cast<float>(h),
                 quality == RenderQuality::Low ? 2.0f : 0.5f);
  // Where the fog leaves under 1/128 of the scenery, a pixel that changes from ground to sky
  // changes by under two steps of 8 bits.
  list.SetFogDetailDistance(SkyFogDistance(camera, 1.0f / 128.0f));
  // Where each renderer's draws land, kept for the next frame's part when only a part may be
  // redrawn.
  const bool track = redrawOnChange && _partsMode;
  const glm::ivec2 frameSize(ctx.cameraTarget->width(), ctx.cameraTarget->height());
  std::vector<glm::ivec4> itemRects;
  std::unordered_map<const Renderer*, DrawnRenderer> drawn;
  float nearest = std::numeric_limits<float>::max();
  // What is drawn over the finished picture, at the frame's full resolution.
  DrawList overPicture(frame.cameraPos, frame.viewProj);
  for (Renderer* renderer : scene.FindAll<Renderer>()) {
    if (!renderer->enabled()) continue;
    if ((camera.cullingMask & (1u << static_cast<unsigned>(renderer->sceneObject().layer()))) == 0)
      continue;
    if (renderer->drawnOverPicture) {
      renderer->CollectDraws(overPicture, camera);
      continue;
    }
    const size_t first = list.items().size();
    renderer->CollectDraws(list, camera);
    if (!track) continue;
    DrawnRenderer state;
    state.model = renderer->transform().localToWorld();
    const auto before = _drawn.find(renderer);
    if (ctx.keepView && before != _drawn.end() && _changedRenderers->count(renderer) == 0) {
      // Unchanged, though perhaps a fraction of a pixel away: drawn where it was drawn, so that
      // it meets its own picture at the edge of the part without a seam.
      state = before->second;
      state.rect = glm::ivec4(0);
      const mat4 back = state.model * glm::inverse(renderer->transform().localToWorld());
      for (size_t i = first; i < list.items().size(); ++i)
        list.items()[i].model = back * list.items()[i].model;
    }
    for (size_t i = first; i < list.items().size(); ++i) {
      const DrawItem& item = list.items()[i];
      itemRects.push_back(ScreenRect(item, frame.viewProj, frameSize));
      state.rect = Unite(state.rect, itemRects.back());
      // A box round the camera (a stretch of terrain it flies over) says nothing of how near its
      // surface is; the things standing on it do.
      const float distance = ctx.keepView ? 0.0f : DistanceTo(item, frame.cameraPos);
      if (distance > 0.0f) nearest = std::min(nearest, distance);
    }
    if (const auto was = _drawn.find(renderer); was != _drawn.end()) state.look = was->second.look;
    drawn[renderer] = state;
  }
  passTimer.Count("culled draws", static_cast<double>(list.culled()));
  auto& items = list.items();
  if (track && ctx.keepView) {
    // The part: where the changed renderers were and where they are now, widened by the reach
    // of the bloom's blur so that the glow around them is redrawn too (everything outside it is
    // as it was, in every image of the chain).
    std::vector<glm::ivec4> areas;
    for (const Renderer* renderer : *_changedRenderers) {
      glm::ivec4 area{0};
      if (const auto was = _drawn.find(renderer); was != _drawn.end())
        area = Unite(area, was->second.rect);
      if (const auto is = drawn.find(renderer); is != drawn.end())
        area = Unite(area, is->second.rect);
      areas.push_back(area);
    }
    bool glow = false;
    for (const CameraEffect& effect : DescribeEffects(camera)) {
      if (effect.step.kind == EffectStep::Kind::Glow && effect.step.intensity > 0.0f) glow = true;
    }
    // The glow is drawn at a quarter of the picture's size: its prefilter, two blur passes and
    // the composite's bilinear read reach about six quarter texels, 24 picture pixels; a half
    // more to spare.
    constexpr float kGlowReach = 36.0f;
    const int margin = glow ? static_cast<int>(std::ceil(kGlowReach / scale)) : 2;
    for (glm::ivec4& area : areas) {
      if (Empty(area)) continue;
      area = glm::clamp(area + glm::ivec4(-margin, -margin, margin, margin), glm::ivec4(0),
                        glm::ivec4(frameSize, frameSize));
    }
    // Things that changed far apart (birds here, a propeller there) are redrawn as pieces of
    // their own, not as one box round them all.
    std::vector<glm::ivec4> pieces = JoinPieces(std::move(areas));
    glm::ivec4 part{0};
    long area = 0;
    for (const glm::ivec4& piece : pieces) {
      part = Unite(part, piece);
      area += Area(piece);
    }
    // A large part costs about what the whole picture does: then it is drawn whole (still from
    // where the camera stood, with the unchanged renderers where they were).
    if (area * 3 <= static_cast<long>(frameSize.x) * frameSize.y) {
      ctx.part = part;
      if (pieces.size() > 1) ctx.pieces = std::move(pieces);
      std::vector<DrawItem> inside;
      for (size_t i = 0; i < items.size(); ++i) {
        bool overlaps = Overlap(itemRects[i], part);
        if (overlaps && !ctx.pieces.empty()) {
          overlaps =
              std::any_of(ctx.pieces.begin(), ctx.pieces.end(),
                          [&](const glm::ivec4& piece) { return Overlap(itemRects[i], piece); });
        }
        if (overlaps) inside.push_back(items[i]);
      }
      items.swap(inside);
    }
  }
  if (track) {
    // What the picture now shows, for the next frame to compare with.
    for (const RendererState& state : _rendererStates) {
      const bool redrawn = !ctx.keepView || _changedRenderers->count(state.renderer) != 0;
      const auto it = drawn.find(state.renderer);
      if (it != drawn.end()) {
        if (redrawn) it->second.look = state.look;
      } else if (redrawn) {
        drawn[state.renderer] = {state.look, state.model, {}};  // draws nothing in this camera
      } else if (const auto was = _drawn.find(state.renderer); was != _drawn.end()) {
        drawn.insert(*was);
      }
    }
    _drawn = std::move(drawn);
    if (!ctx.keepView) {
      _drawnView = frame.view;
      _drawnProj = frame.proj;
      _drawnNearest = nearest;
    }
    _drawnValid = true;
  } else {
    _drawnValid = false;
  }

  // Behind a fade-to-sky fog that leaves nothing of what lies at the far plane, every pixel
  // left there turns into the fog's sky on screen: a sky drawn there would only be painted over.
  // Not when multisampled: an edge's samples are averaged before the fog sees the pixel's one
  // depth, so the sky behind the edge must be there.
  const bool farTurnsToSky = samples == 1 && SkyFogViewDistance(camera) <= camera.farClipPlane;
  // Then the scene's own shaders fade each surface into the sky behind it, and the sky fills
  // what they leave: the effect chain reads no depth and works out no fog at every pixel.
  SkyFog sceneFog;
  RenderTexture* skyBehind = nullptr;
  ctx.skyFogInScene = farTurnsToSky && FirstSkyFog(camera, sceneFog);
  if (ctx.skyFogInScene) {
    skyBehind = &DrawFogSky(sceneFog, picture);
    // The scene's vertex shaders read the sky image at their corners. A software rasteriser
    // runs vertex shaders on the calling thread while its worker threads may still be filling
    // the image: it must be finished first (a GPU orders the two itself).
    if (_softwareGl) glFinish();
    frame.skyFog = &sceneFog;
    frame.skyFogImage = skyBehind->colorTexture().get();
    frame.pictureTexel = vec2(1.0f / static_cast<float>(w), 1.0f / static_cast<float>(h));
  }

  SetTarget(&drawTarget);
  glDepthMask(GL_TRUE);
  GLbitfield clear = GL_DEPTH_BUFFER_BIT;
  if (camera.clearFlags == CameraClear::SolidColor || camera.clearFlags == CameraClear::Skybox) {
    const Color bg = camera.backgroundColor;
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    clear |= GL_COLOR_BUFFER_BIT;
  }
  if (camera.clearFlags != CameraClear::Nothing)
    ForEachPiece(ctx, drawTarget, [&] { glClear(clear); });
  passTimer.Mark("clear");
  const auto split =
      std::partition(items.begin(), items.end(), [](const DrawItem& d) { return d.queue < 2500; });
  std::vector<DrawItem> opaque(items.begin(), split), transparent(split, items.end());
  std::stable_sort(opaque.begin(), opaque.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.material->shader() != b.material->shader())
      return a.material->shader() < b.material->shader();
    // Copies of one mesh side by side, so that they draw as one instanced call (their materials
    // may differ in colour, which the copies carry one each).
    if (a.mesh != b.mesh) return a.mesh < b.mesh;
    if (a.material != b.material) return BatchOrder(*a.material, *b.material);
    return a.distance < b.distance;
  });
  std::stable_sort(transparent.begin(), transparent.end(),
                   [](const DrawItem& a, const DrawItem& b) {
                     if (a.queue != b.queue) return a.queue < b.queue;
                     if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
                     return a.distance > b.distance;
                   });
  passTimer.Mark("collect");
#ifndef __EMSCRIPTEN__
  // How many vertices the GL shades, against the "mesh vertices" it is sent: shows whether its
  // vertex cache finds the corners that triangles share. Asked in one measured frame of eight
  // (the answer waits for the GL), and charged to the opaque pass.
  const bool countShaded = passTimer.measuring() && _shadedQueryFrames++ % 8 == 0 &&
                           (_vertexQuery != 0 || epoxy_gl_version() >= 46 ||
                            epoxy_has_gl_extension("GL_ARB_pipeline_statistics_query"));
  if (countShaded) {
    if (_vertexQuery == 0) glGenQueries(1, &_vertexQuery);
    glBeginQuery(GL_VERTEX_SHADER_INVOCATIONS, _vertexQuery);
  }
#endif
  DrawInPieces(opaque, frame, drawTarget);
#ifndef __EMSCRIPTEN__
  if (countShaded) {
    glEndQuery(GL_VERTEX_SHADER_INVOCATIONS);
    GLuint64 shaded = 0;
    glGetQueryObjectui64v(_vertexQuery, GL_QUERY_RESULT, &shaded);
    passTimer.Sample("opaque vertices shaded", static_cast<double>(shaded));
  }
#endif
  passTimer.Mark("opaque");
  if (camera.clearFlags == CameraClear::Skybox && RenderSettings::skybox && !farTurnsToSky)
    ForEachPiece(ctx, drawTarget, [&] { DrawSky(*RenderSettings::skybox, frame); });
  if (skyBehind != nullptr) {
    _farPlaneCopy->SetTexture("_MainTex", skyBehind->colorTexture());
    ForEachPiece(ctx, drawTarget, [&] {
      DrawScreenQuad(*_farPlaneCopy, kScreenCorners, kScreenUvs, {}, kScreenOrtho);
    });
    _farPlaneCopy->SetTexture("_MainTex", nullptr);
  }
  passTimer.Mark("sky");
  DrawInPieces(transparent, frame, drawTarget);
  passTimer.Mark("transparent");
  if (skyBehind != nullptr) ReleaseTemporary(*skyBehind);
  if (multisampled != nullptr) {
    ForEachPiece(ctx, picture, [&] { multisampled->ResolveInto(picture); });
    ReleaseTemporary(*multisampled);
    passTimer.Mark("resolve");
  }

  RunEffects(camera, picture);
  ReleaseTemporary(picture);
  SetTarget(nullptr);
  DrawOverPicture(overPicture.items(), frame);
  for (CameraHook* hook : hooks) hook->OnPostRender(camera);
}

void RenderSystem::DrawOverPicture(std::vector<DrawItem>& items, const FrameUniforms& frame) {
  if (items.empty()) return;
  // Straight into the frame, which has no depth: ordered as transparent things are, back to
  // front, each over what lies under it.
  std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    return a.distance > b.distance;
  });
  FrameUniforms over = frame;
  over.skyFog = nullptr;
  over.skyFogImage = nullptr;
  DrawInPieces(items, over, *_context.cameraTarget);
  passTimer.Mark("over picture");
}

void RenderSystem::DrawInPieces(std::vector<DrawItem>& items, const FrameUniforms& frame,
                                const RenderTexture& target) {
  FrameContext& ctx = _context;
  if (ctx.pieces.empty()) {
    DrawItems(items, frame);
    return;
  }
  // Each piece draws only what reaches into it.
  const glm::ivec2 size = ctx.size;
  std::vector<glm::ivec4> rects;
  rects.reserve(items.size());
  for (const DrawItem& item : items) rects.push_back(ScreenRect(item, frame.viewProj, size));
  std::vector<DrawItem> inside;
  ForEachPiece(ctx, target, [&] {
    inside.clear();
    for (size_t i = 0; i < items.size(); ++i) {
      if (Overlap(rects[i], *ctx.part)) inside.push_back(items[i]);
    }
    DrawItems(inside, frame);
  });
}

void RenderSystem::DrawItems(std::vector<DrawItem>& items, const FrameUniforms& frame) {
  _drawCalls += _batcher.Draw(items, frame, passTimer);
}

void RenderSystem::DrawSky(Material& sky, const FrameUniforms& frame) {
  const Shader::Program* program = UseMaterial(sky, &frame);
  if (program == nullptr) return;
  _skyCube->Draw();
  ++_drawCalls;
}

}  // namespace engine
