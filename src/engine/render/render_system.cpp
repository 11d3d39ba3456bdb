#include "engine/render/render_system.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <type_traits>

#include "engine/components/bloom_effect.h"
#include "engine/components/color_correction_effect.h"
#include "engine/components/noise_and_scratches_effect.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/light.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderers.h"
#include "engine/render/trail_renderer.h"

namespace engine {

namespace {

RenderSystem* g_current = nullptr;

// FNV-1a over the bytes of plain values.
struct Hasher {
  uint64_t value = 14695981039346656037ull;
  void Bytes(const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) value = (value ^ p[i]) * 1099511628211ull;
  }
  template <class T>
  void Add(const T& v) {
    static_assert(std::is_trivially_copyable_v<T>);
    Bytes(&v, sizeof(v));
  }
  void Add(const std::string& text) { Bytes(text.data(), text.size()); }
  // Places and turns to a quarter of a millimetre and a hundredth of a degree: an update that
  // changes nothing but the last bits of a float (a turn by zero degrees, a full slerp towards
  // where a bird already points) leaves the picture as it was.
  void AddPlace(const mat4& m) {
    for (int c = 0; c < 4; ++c) {
      for (int r = 0; r < 4; ++r) Add(std::lround(static_cast<double>(m[c][r]) * 4096.0));
    }
  }
  void AddMaterial(const Material* material) {
    Add(static_cast<const void*>(material));
    if (material == nullptr) return;
    for (const auto& [name, v] : material->vectors()) Add(v);
    for (const auto& [name, t] : material->textures()) Add(static_cast<const void*>(t.get()));
    Add(material->keywords().size());
  }
};

// Rectangles of frame pixels: x0 y0 x1 y1 from the bottom-left, x1 and y1 past the end.
bool Empty(const glm::ivec4& r) {
  return r.z <= r.x || r.w <= r.y;
}
long Area(const glm::ivec4& r) {
  return Empty(r) ? 0 : static_cast<long>(r.z - r.x) * static_cast<long>(r.w - r.y);
}
glm::ivec4 Unite(const glm::ivec4& a, const glm::ivec4& b) {
  if (Empty(a)) return b;
  if (Empty(b)) return a;
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.z, b.z), std::max(a.w, b.w)};
}
bool Overlap(const glm::ivec4& a, const glm::ivec4& b) {
  return !Empty(a) && !Empty(b) && a.x < b.z && b.x < a.z && a.y < b.w && b.y < a.w;
}

// The frame pixels a draw can touch: its mesh's box seen through `viewProj`, with a pixel to
// spare on each side for edges rounded outwards. A box that reaches behind the camera may
// cover anything: the whole frame.
glm::ivec4 ScreenRect(const DrawItem& item, const mat4& viewProj, const glm::ivec2& size) {
  const Bounds b = item.mesh->bounds();
  const mat4 m = viewProj * item.model;
  vec2 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
  for (int i = 0; i < 8; ++i) {
    const vec3 corner((i & 1) != 0 ? b.max.x : b.min.x, (i & 2) != 0 ? b.max.y : b.min.y,
                      (i & 4) != 0 ? b.max.z : b.min.z);
    const vec4 clip = m * vec4(corner, 1.0f);
    if (clip.w < 1e-3f) return {0, 0, size.x, size.y};
    const vec2 ndc = vec2(clip) / clip.w;
    lo = glm::min(lo, ndc);
    hi = glm::max(hi, ndc);
  }
  lo = glm::clamp(lo, vec2(-1.0f), vec2(1.0f));
  hi = glm::clamp(hi, vec2(-1.0f), vec2(1.0f));
  const vec2 half = vec2(size) * 0.5f;
  return {static_cast<int>(std::floor((lo.x + 1.0f) * half.x)) - 1,
          static_cast<int>(std::floor((lo.y + 1.0f) * half.y)) - 1,
          static_cast<int>(std::ceil((hi.x + 1.0f) * half.x)) + 1,
          static_cast<int>(std::ceil((hi.y + 1.0f) * half.y)) + 1};
}

// The nearest a draw's box comes to `point` (0 inside it).
float DistanceTo(const DrawItem& item, const vec3& point) {
  const Bounds b = item.mesh->bounds();
  const vec3 local = vec3(glm::inverse(item.model) * vec4(point, 1.0f));
  const vec3 closest = glm::clamp(local, b.min, b.max);
  if (closest == local) return 0.0f;
  return glm::distance(point, vec3(item.model * vec4(closest, 1.0f)));
}

bool SameBatches(const std::vector<UiPainter::Batch>& a, const std::vector<UiPainter::Batch>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].texture != b[i].texture || a[i].clip != b[i].clip ||
        a[i].firstVertex != b[i].firstVertex || a[i].vertexCount != b[i].vertexCount)
      return false;
  }
  return true;
}

std::map<std::string, std::shared_ptr<Texture>, std::less<>>& GlobalTextures() {
  static std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures;
  return textures;
}

std::map<std::string, vec4, std::less<>>& GlobalVectors() {
  static std::map<std::string, vec4, std::less<>> vectors;
  return vectors;
}

const mat4 kScreenOrtho = glm::ortho(0.0f, 1.0f, 0.0f, 1.0f, -1.0f, 1.0f);
// A full-screen quad in kScreenOrtho: its corners (bottom-left, bottom-right, top-right,
// top-left) and their texture coordinates.
const std::array<vec3, 4> kScreenCorners = {vec3(0, 0, 0.1f), vec3(1, 0, 0.1f), vec3(1, 1, 0.1f),
                                            vec3(0, 1, 0.1f)};
const std::array<vec2, 4> kScreenUvs = {vec2(0, 0), vec2(1, 0), vec2(1, 1), vec2(0, 1)};

bool IsSampler(GLenum type) {
  return type == GL_SAMPLER_2D || type == GL_SAMPLER_CUBE;
}

// How far along the view axis the camera's fade-to-sky fog leaves `clarity` or less of the
// scenery (1 clear, 0 all sky), when that fog is the first of its screen effects, so that no
// effect sees the picture before it; infinity otherwise.
float SkyFogDistance(Camera& camera, float clarity) {
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  for (const auto& c : camera.sceneObject().components()) {
    if (!c->isActiveAndEnabled()) continue;
    Component* component = c.get();
    auto* effect = dynamic_cast<PostProcess*>(component);
    if (effect == nullptr) {
      const bool otherEffect = dynamic_cast<BloomEffect*>(component) != nullptr ||
                               dynamic_cast<ColorCorrectionEffect*>(component) != nullptr ||
                               dynamic_cast<NoiseAndScratchesEffect*>(component) != nullptr;
      if (otherEffect) return kInfinity;
      continue;
    }
    SkyFog fog;
    if (!effect->DescribeSkyFog(camera, fog) || !fog.enabled || !fog.sky) return kInfinity;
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
  return kInfinity;
}

// Where the sky fog leaves less than half a step of 8 bits of the scenery: everything farther
// is sky on screen.
float SkyFogViewDistance(Camera& camera) {
  return SkyFogDistance(camera, 1.0f / 512.0f);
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

void SetGlobalTexture(std::string_view name, std::shared_ptr<Texture> texture) {
  GlobalTextures()[std::string(name)] = std::move(texture);
}

void SetGlobalVector(std::string_view name, const vec4& value) {
  GlobalVectors()[std::string(name)] = value;
}

// What the camera being drawn gives every shader.
struct RenderSystem::FrameUniforms {
  mat4 view{1.0f};
  mat4 proj{1.0f};
  mat4 viewProj{1.0f};
  vec3 cameraPos{0.0f};
  vec3 lightDir{0.0f, -1.0f, 0.0f};
  vec3 lightColor{1.0f};
  vec3 ambientSky{0.5f};
  vec3 ambientGround{0.3f};
  int fogMode = 0;
  vec4 fogColor{0.5f};
  vec3 fogParams{0.0f};
};

DrawList::DrawList(const vec3& cameraPosition, const mat4& viewProjection, float viewDistance)
    : _cameraPosition(cameraPosition) {
  // The six clip planes from the rows of the view-projection matrix (left, right, bottom, top,
  // near, far), each as (normal, distance) with the inside positive.
  const mat4 m = glm::transpose(viewProjection);
  _planes[0] = m[3] + m[0];
  _planes[1] = m[3] - m[0];
  _planes[2] = m[3] + m[1];
  _planes[3] = m[3] - m[1];
  _planes[4] = m[3] + m[2];
  _planes[5] = m[3] - m[2];
  for (vec4& p : _planes) p /= std::max(glm::length(vec3(p)), 1e-6f);
  // The far plane's value at the camera is its distance along the view axis.
  const float far = glm::dot(vec3(_planes[5]), cameraPosition) + _planes[5].w;
  if (viewDistance < far) _planes[5].w -= far - viewDistance;
}

void DrawList::SetDetail(float pixelsAtUnitDistance, float pixels) {
  _pixelsAtUnitDistance = std::max(pixelsAtUnitDistance, 0.0f);
  _detailPixels = pixels;
}

DrawList::Sphere DrawList::WorldSphere(const Mesh& mesh, const mat4& model) {
  const Bounds b = mesh.bounds();
  const float scale = std::max(
      {glm::length(vec3(model[0])), glm::length(vec3(model[1])), glm::length(vec3(model[2]))});
  return {vec3(model * vec4(b.center(), 1.0f)), glm::length(b.size()) * 0.5f * scale, scale};
}

bool DrawList::Visible(const Sphere& sphere) const {
  for (const vec4& p : _planes) {
    if (glm::dot(vec3(p), sphere.centre) + p.w < -sphere.radius) return false;
  }
  return true;
}

DrawItem& DrawList::Add(Mesh& mesh, Material& material, const mat4& model, int sortingOrder,
                        bool dynamic) {
  Mesh* drawn = &mesh;
  if (!dynamic) {
    const Sphere sphere = WorldSphere(mesh, model);
    if (!Visible(sphere)) {
      ++_culled;
      _scratch = DrawItem{};
      return _scratch;
    }
    // The view axis is the far plane's normal, turned away from the camera.
    const float nearestDepth =
        glm::dot(sphere.centre - _cameraPosition, -vec3(_planes[5])) - sphere.radius;
    if (mesh.coarser && nearestDepth >= _fogDetailDistance) {
      while (drawn->coarser) drawn = drawn->coarser.get();
    } else if (_pixelsAtUnitDistance > 0.0f && mesh.coarser) {
      // Measured at the nearest the mesh can come to the camera.
      const float nearest =
          std::max(glm::distance(sphere.centre, _cameraPosition) - sphere.radius, 1e-3f);
      const float pixelsPerUnit = _pixelsAtUnitDistance * sphere.scale / nearest;
      while (drawn->coarser && drawn->coarserError * pixelsPerUnit < _detailPixels)
        drawn = drawn->coarser.get();
    }
  }
  DrawItem item;
  item.mesh = drawn;
  item.material = &material;
  item.model = model;
  item.queue = material.queue();
  item.sortingOrder = sortingOrder;
  item.distance = glm::distance(vec3(model[3]), _cameraPosition);
  item.dynamic = dynamic;
  _items.push_back(item);
  return _items.back();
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

  glGenVertexArrays(1, &_quadVao);
  glGenBuffers(1, &_quadVbo);
  glBindVertexArray(_quadVao);
  glBindBuffer(GL_ARRAY_BUFFER, _quadVbo);
  glBufferData(GL_ARRAY_BUFFER, 4 * 8 * sizeof(float), nullptr, GL_STREAM_DRAW);
  constexpr GLsizei stride = 8 * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(5 * sizeof(float)));
  glVertexAttrib4f(2, 1.0f, 1.0f, 1.0f, 1.0f);
  glVertexAttrib3f(1, 0.0f, 0.0f, -1.0f);
  glBindVertexArray(0);
}

RenderSystem::~RenderSystem() {
  if (gl::ContextAlive()) {
    glDeleteVertexArrays(1, &_quadVao);
    glDeleteBuffers(1, &_quadVbo);
    if (_instanceVbo != 0) glDeleteBuffers(1, &_instanceVbo);
    if (_vertexQuery != 0) glDeleteQueries(1, &_vertexQuery);
  }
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
  samples = std::max(samples, 1);
  for (auto& t : _temporaries) {
    if (!t.inUse && t.texture->width() == width && t.texture->height() == height &&
        t.texture->hasDepth() == depth && t.texture->samples() == samples) {
      t.inUse = true;
      t.lastUsed = _frameCounts.cameraFrames;
      return *t.texture;
    }
  }
  _temporaries.push_back({std::make_unique<RenderTexture>(width, height, depth, samples), true,
                          _frameCounts.cameraFrames});
  return *_temporaries.back().texture;
}

size_t RenderSystem::imageBytes() const {
  const auto bytes = [](const RenderTexture* t) -> size_t {
    if (t == nullptr || t->framebuffer() == 0) return 0;  // none, or the window's own
    const size_t pixels = static_cast<size_t>(t->width()) * static_cast<size_t>(t->height()) *
                          static_cast<size_t>(t->samples());
    return pixels * 4 * (t->hasDepth() ? 2 : 1);
  };
  size_t total = bytes(_frame.get()) + bytes(_backdrop.get());
  for (const auto& t : _temporaries) total += bytes(t.texture.get());
  return total;
}

float RenderSystem::PictureScale() const {
  // Low quality and a backdrop scale draw the 3D picture smaller; the last pass stretches it
  // over the frame.
  return (quality == RenderQuality::Low ? 0.75f : 1.0f) * std::clamp(backdropScale, 0.25f, 1.0f) *
         std::clamp(resolutionScale, 0.25f, 1.0f);
}

void RenderSystem::DropUnusedImages() {
  const long now = _frameCounts.cameraFrames;
  // A size this frame drew at none of its pictures in (the menu's smaller backdrop once the
  // flight runs) goes at once; an image of a size still in use waits a while, as the effect that
  // used it may come back.
  const auto sizeInUse = [&](const RenderTexture& image) {
    return std::any_of(_temporaries.begin(), _temporaries.end(), [&](const Temporary& t) {
      return t.lastUsed == now && t.texture->width() == image.width() &&
             t.texture->height() == image.height();
    });
  };
  std::erase_if(_temporaries, [&](const Temporary& t) {
    if (t.lastUsed == now) return false;
    return now - t.lastUsed > kKeepUnusedImageFrames || !sizeInUse(*t.texture);
  });
  // A stale backdrop is never shown again: the next frame that keeps one draws it whole.
  if (_backdrop && !_backdropCurrent) _backdrop.reset();
}

void RenderSystem::ReleaseTemporary(RenderTexture& texture) {
  for (auto& t : _temporaries) {
    if (t.texture.get() == &texture) t.inUse = false;
  }
}

void RenderSystem::SetTarget(RenderTexture* target) {
  _target = target;
  RenderTexture* t = target != nullptr ? target : _frame.get();
  glBindFramebuffer(GL_FRAMEBUFFER, t->framebuffer());
  glViewport(0, 0, t->width(), t->height());
  ApplyScissor(*t);
}

void RenderSystem::ApplyState(const ShaderDesc& desc) {
  if (desc.blend == BlendMode::Opaque) {
    glDisable(GL_BLEND);
  } else {
    glEnable(GL_BLEND);
    if (desc.blend == BlendMode::Alpha) {
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    }
  }
  if (desc.cull == CullMode::None) {
    glDisable(GL_CULL_FACE);
  } else {
    glEnable(GL_CULL_FACE);
    glCullFace(desc.cull == CullMode::Back ? GL_BACK : GL_FRONT);
  }
  if (desc.depthTest) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  glDepthMask(desc.depthWrite ? GL_TRUE : GL_FALSE);
}

const Shader::Program* RenderSystem::UseMaterial(Material& material, const FrameUniforms* frame,
                                                 Texture* mainTexture, bool instanced, bool flat,
                                                 bool vertexFog) {
  if (!material.shader()) return nullptr;
  Shader& shader = *material.shader();
  // Without a picture in _MainTex the white stand-in would multiply by one: the shader's
  // untextured variant skips the lookup (a software rasteriser pays for it at every pixel).
  const bool untextured = shader.desc().untexturedVariant && mainTexture == nullptr &&
                          !material.GetTexture("_MainTex") &&
                          GlobalTextures().find("_MainTex") == GlobalTextures().end();
  static const std::string kFogModes[] = {"", "FOG_LINEAR", "FOG_EXP", "FOG_EXP2"};
  const std::string* fog = nullptr;
  if (shader.desc().fogVariants && frame != nullptr && frame->fogMode > 0 && frame->fogMode < 4)
    fog = &kFogModes[frame->fogMode];
  flat = flat && shader.desc().flatVariant;
  vertexFog = vertexFog && fog == &kFogModes[3];
  const Shader::Program* program = nullptr;
  if (instanced || untextured || fog != nullptr || flat) {
    static const std::string kInstancing = "INSTANCING", kUntextured = "NO_MAIN_TEXTURE",
                             kFlat = "FLAT_SHADED", kVertexFog = "VERTEX_FOG";
    std::vector<std::string> keywords = material.keywords();
    for (const std::string* variant :
         {instanced ? &kInstancing : nullptr, untextured ? &kUntextured : nullptr, fog,
          flat ? &kFlat : nullptr, vertexFog ? &kVertexFog : nullptr}) {
      if (variant == nullptr) continue;
      keywords.insert(std::lower_bound(keywords.begin(), keywords.end(), *variant), *variant);
    }
    program = shader.GetProgram(keywords);
  } else {
    program = shader.GetProgram(material.keywords());
  }
  if (program == nullptr) return nullptr;
  glUseProgram(program->id);
  ApplyState(shader.desc());
  int unit = 0;
  for (const auto& u : program->uniforms) {
    if (u.name.rfind("u_", 0) == 0) continue;  // the engine's own, set below
    if (IsSampler(u.type)) {
      std::shared_ptr<Texture> texture = material.GetTexture(u.name);
      if (mainTexture != nullptr && u.name == "_MainTex") {
        mainTexture->Bind(unit);
        glUniform1i(u.location, unit);
        ++unit;
        continue;
      }
      if (!texture) {
        auto global = GlobalTextures().find(u.name);
        if (global != GlobalTextures().end()) texture = global->second;
      }
      const bool cube = u.type == GL_SAMPLER_CUBE;
      if (!texture || texture->isCube() != cube)
        texture = cube ? Texture::WhiteCube() : Texture::White();
      texture->Bind(unit);
      glUniform1i(u.location, unit);
      ++unit;
      continue;
    }
    vec4 value(0.0f);
    auto own = material.vectors().find(u.name);
    if (own != material.vectors().end()) {
      value = own->second;
    } else if (auto global = GlobalVectors().find(u.name); global != GlobalVectors().end()) {
      value = global->second;
    } else if (const ShaderProperty* p = shader.FindProperty(u.name)) {
      value = p->defaultValue;
    }
    switch (u.type) {
      case GL_FLOAT:
        glUniform1f(u.location, value.x);
        break;
      case GL_FLOAT_VEC2:
        glUniform2f(u.location, value.x, value.y);
        break;
      case GL_FLOAT_VEC3:
        glUniform3f(u.location, value.x, value.y, value.z);
        break;
      case GL_FLOAT_VEC4:
        glUniform4f(u.location, value.x, value.y, value.z, value.w);
        break;
      case GL_INT:
      case GL_BOOL:
        glUniform1i(u.location, static_cast<GLint>(value.x));
        break;
      default:
        break;
    }
  }
  if (frame != nullptr) {
    const auto set4 = [&](const char* name, const mat4& m) {
      const GLint loc = program->Location(name);
      if (loc >= 0) glUniformMatrix4fv(loc, 1, GL_FALSE, &m[0][0]);
    };
    const auto set3 = [&](const char* name, const vec3& v) {
      const GLint loc = program->Location(name);
      if (loc >= 0) glUniform3f(loc, v.x, v.y, v.z);
    };
    set4("u_view", frame->view);
    set4("u_proj", frame->proj);
    set4("u_viewProj", frame->viewProj);
    set3("u_cameraPos", frame->cameraPos);
    set3("u_lightDir", frame->lightDir);
    set3("u_lightColor", frame->lightColor);
    set3("u_ambientSky", frame->ambientSky);
    set3("u_ambientGround", frame->ambientGround);
    set3("u_fogParams", frame->fogParams);
    if (const GLint loc = program->Location("u_fogMode"); loc >= 0)
      glUniform1i(loc, frame->fogMode);
    if (const GLint loc = program->Location("u_fogColor"); loc >= 0) {
      glUniform4f(loc, frame->fogColor.x, frame->fogColor.y, frame->fogColor.z, frame->fogColor.w);
    }
    if (const GLint loc = program->Location("u_time"); loc >= 0) glUniform1f(loc, Time::gameTime());
  }
  return program;
}

namespace {

// Draws that may share one instanced call: the same static mesh, material and texture, with a
// shader that has an instanced variant.
bool SameInstancedBatch(const DrawItem& a, const DrawItem& b) {
  return a.mesh == b.mesh && a.material == b.material && a.mainTexture == b.mainTexture &&
         !b.dynamic;
}

bool Instanceable(const DrawItem& item) {
  return !item.dynamic && item.material->shader() && item.material->shader()->desc().instancing;
}

// Whether the item draws with shared corners through its shader's FLAT_SHADED variant: static
// meshes whose faces are flat (geometry rebuilt every frame is sent as it is).
bool DrawsFlat(const DrawItem& item) {
  return !item.dynamic && item.material->shader() && item.material->shader()->desc().flatVariant &&
         item.mesh->facesFlat();
}

mat3 NormalMatrix(const mat4& model) {
  return glm::transpose(glm::inverse(mat3(model)));
}

// Whether the frame's fog, worked out at the corners of the run's triangles and blended between
// them, stays within half an 8-bit step of the fog worked out at each pixel, so that a pixel
// rounds at most one step the other way. Only the exponential-squared fog, whose clarity
// exp(-(density d)^2) is smooth everywhere, even at the camera: its second derivative along any
// line is at most 2 density^2, so a blend over a triangle whose longest edge is L is off by at
// most density^2 L^2 / 3. In the flight's fog that allows edges of 27 units: the ground's tiles,
// the trees and the props pass, a long wall does not.
bool FogFitsCorners(const DrawItem* items, size_t count, int fogMode, float density) {
  if (fogMode != 3) return false;
  if (density <= 0.0f) return true;
  const float longest = std::sqrt(3.0f * 0.5f / 255.0f) / density;
  for (size_t i = 0; i < count; ++i) {
    const DrawItem& item = items[i];
    if (item.dynamic) return false;  // rebuilt every frame: not worth measuring
    const mat3 m(item.model);
    const float scale = std::max({glm::length(m[0]), glm::length(m[1]), glm::length(m[2])});
    if (item.mesh->longestEdge() * scale > longest) return false;
  }
  return true;
}

}  // namespace

void RenderSystem::DrawItems(std::vector<DrawItem>& items, const FrameUniforms& frame) {
  // Neighbours in the sorted list that share a mesh and a material go out as one instanced draw
  // (the trees, houses and birds of a level repeat a handful of meshes): the GL's cost is per
  // call far more than per copy. Runs keep the list's order, so the picture is the same.
  _runs.clear();
  _instances.clear();
  for (size_t i = 0; i < items.size();) {
    size_t end = i + 1;
    if (Instanceable(items[i])) {
      while (end < items.size() && SameInstancedBatch(items[i], items[end])) ++end;
    }
    _runs.push_back({i, end - i});
    if (end - i > 1) {
      for (size_t k = i; k < end; ++k)
        _instances.push_back({items[k].model, NormalMatrix(items[k].model)});
    }
    i = end;
  }
  if (!_instances.empty()) {
    if (_instanceVbo == 0) glGenBuffers(1, &_instanceVbo);
    glBindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_instances.size() * sizeof(InstanceData)),
                 _instances.data(), GL_STREAM_DRAW);
  }

  Material* bound = nullptr;
  Texture* boundTexture = nullptr;
  bool boundInstanced = false;
  bool boundFlat = false;
  bool boundVertexFog = false;
  const Shader::Program* program = nullptr;
  size_t nextInstance = 0;
  for (const Run& run : _runs) {
    DrawItem& item = items[run.first];
    const bool instanced = run.count > 1;
    const bool flat = DrawsFlat(item);
    const bool vertexFog = FogFitsCorners(&item, run.count, frame.fogMode, frame.fogParams.x);
    if (item.material != bound || item.mainTexture != boundTexture || instanced != boundInstanced ||
        flat != boundFlat || vertexFog != boundVertexFog) {
      program = UseMaterial(*item.material, &frame, item.mainTexture, instanced, flat, vertexFog);
      bound = item.material;
      boundTexture = item.mainTexture;
      boundInstanced = instanced;
      boundFlat = flat;
      boundVertexFog = vertexFog;
    }
    const size_t firstInstance = nextInstance;
    if (instanced) nextInstance += run.count;
    if (program == nullptr) continue;
    if (instanced) {
      item.mesh->DrawInstanced(_instanceVbo, firstInstance * sizeof(InstanceData),
                               static_cast<int>(run.count), flat);
    } else {
      if (const GLint loc = program->Location("u_model"); loc >= 0) {
        glUniformMatrix4fv(loc, 1, GL_FALSE, &item.model[0][0]);
      }
      if (const GLint loc = program->Location("u_normalMatrix"); loc >= 0) {
        const mat3 normal = NormalMatrix(item.model);
        glUniformMatrix3fv(loc, 1, GL_FALSE, &normal[0][0]);
      }
      if (item.dynamic) {
        item.mesh->DrawDynamic();
      } else {
        item.mesh->Draw(GL_TRIANGLES, flat);
      }
    }
    ++_drawCalls;
    passTimer.Count("mesh draws", 1.0);
    passTimer.Count("meshes drawn", static_cast<double>(run.count));
    passTimer.Count("mesh triangles", static_cast<double>(item.mesh->triangleCount() * run.count));
    passTimer.Count("mesh vertices",
                    static_cast<double>(item.mesh->uploadedVertexCount() * run.count));
  }
}

void RenderSystem::DrawInPieces(std::vector<DrawItem>& items, const FrameUniforms& frame,
                                const RenderTexture& target) {
  if (_pieces.empty()) {
    DrawItems(items, frame);
    return;
  }
  // Each piece draws only what reaches into it.
  const glm::ivec2 size(_frame->width(), _frame->height());
  std::vector<glm::ivec4> rects;
  rects.reserve(items.size());
  for (const DrawItem& item : items) rects.push_back(ScreenRect(item, frame.viewProj, size));
  std::vector<DrawItem> inside;
  ForEachPiece(target, [&] {
    inside.clear();
    for (size_t i = 0; i < items.size(); ++i) {
      if (Overlap(rects[i], *_part)) inside.push_back(items[i]);
    }
    DrawItems(inside, frame);
  });
}

void RenderSystem::DrawSky(Material& sky, const FrameUniforms& frame) {
  const Shader::Program* program = UseMaterial(sky, &frame);
  if (program == nullptr) return;
  _skyCube->Draw();
  ++_drawCalls;
}

void RenderSystem::DrawScreenQuad(Material& material, const std::array<vec3, 4>& positions,
                                  const std::array<vec2, 4>& uv0, const std::array<vec3, 4>& uv1,
                                  const mat4& projection) {
  const Shader::Program* program = UseMaterial(material, nullptr);
  if (program == nullptr) return;
  if (const GLint loc = program->Location("u_viewProj"); loc >= 0) {
    glUniformMatrix4fv(loc, 1, GL_FALSE, &projection[0][0]);
  }
  // Corners in the given order, as a fan: (0, 1, 2) and (0, 2, 3).
  float data[4 * 8];
  const int order[4] = {0, 1, 3, 2};  // strip order of a fan quad
  for (int i = 0; i < 4; ++i) {
    const int c = order[i];
    float* v = &data[i * 8];
    v[0] = positions[static_cast<size_t>(c)].x;
    v[1] = positions[static_cast<size_t>(c)].y;
    v[2] = positions[static_cast<size_t>(c)].z;
    v[3] = uv0[static_cast<size_t>(c)].x;
    v[4] = uv0[static_cast<size_t>(c)].y;
    v[5] = uv1[static_cast<size_t>(c)].x;
    v[6] = uv1[static_cast<size_t>(c)].y;
    v[7] = uv1[static_cast<size_t>(c)].z;
  }
  glBindVertexArray(_quadVao);
  glBindBuffer(GL_ARRAY_BUFFER, _quadVbo);
  glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(data), data);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  ++_drawCalls;
}

void RenderSystem::Render() {
  g_current = this;  // the Graphics helpers draw with the renderer that is drawing
  _drawCalls = 0;
  _frameChanged = false;
  _windowParts.clear();
  ++_frameCounts.rendered;
  const glm::ivec2 size = _drawableSize ? _drawableSize() : glm::ivec2(1280, 720);
  // A minimised window has no pixels: nothing to draw, and the last frame stays as it was.
  if (size.x <= 0 || size.y <= 0) return;
  bool resized = false;
  if (!_frame || _frame->width() != size.x || _frame->height() != size.y) {
    // The frame takes finished pictures and the UI, neither of which tests depth. In a window
    // they go straight into the window's framebuffer: a frame image of its own would cost a
    // full-screen copy every frame and its memory.
    _frame = _present ? RenderTexture::WindowFramebuffer(size.x, size.y)
                      : std::make_unique<RenderTexture>(size.x, size.y, false);
    _backdrop.reset();
    _composed.reset();
    _temporaries.clear();
    resized = true;
  }
  const std::vector<Camera*> cameras = Camera::allCameras();

  // With a camera interval the UI is recorded first: when neither it nor the cameras are due,
  // the frame stays as it is and nothing is drawn.
  const auto now = std::chrono::steady_clock::now();
  const bool throttled = cameraInterval > 0.0 || redrawOnChange;
  // The backdrop is only kept up to date while throttled: a frame drawn without it makes it stale.
  if (!throttled) _backdropCurrent = false;
  const bool stale = resized || !_backdrop || !_backdropCurrent;
  bool camerasDue = !throttled || stale ||
                    std::chrono::duration<double>(now - _lastCameraDraw).count() >= cameraInterval;
  if (throttled) {
    for (Camera* camera : cameras) {
      camera->SetTargetAspect(static_cast<float>(size.x) / static_cast<float>(size.y));
    }
  }
  _changedRenderers.reset();
  _keepView = false;
  if (!redrawOnChange || !redrawChangedParts) _movingFrames = 0;
  if (redrawOnChange && camerasDue) {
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
      camerasDue = stale || total.value != _drawnSignature;
      _drawnSignature = total.value;
      _drawnValid = false;
    } else {
      // Drawn whole when the camera moved by more than a fraction of a pixel or anything but the
      // renderers changed; otherwise in part, where renderers changed, with the camera as drawn.
      const bool moved =
          world != _drawnWorld || (_drawnValid && CameraMoved(*cameras.front(), size));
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
      camerasDue = whole || !changed.empty();
      if (!whole) {
        _changedRenderers = std::move(changed);
        _keepView = true;
      }
      _drawnSignature = 0;
    }
    _drawnWorld = world;
  }
  bool uiChanged = true;
  if (throttled) {
    RecordUi();
    uiChanged =
        _painter.vertices() != _lastUiVertices || !SameBatches(_painter.batches(), _lastUiBatches);
    _stillUiFrames = uiChanged ? 0 : _stillUiFrames + 1;
    if (uiChanged) _uiMeshCurrent = false;
    if (!camerasDue && !uiChanged) {
      _painter.Clear();
      return;
    }
    _lastUiVertices = _painter.vertices();
    _lastUiBatches = _painter.batches();
  }
  _frameChanged = true;
  ++_frameCounts.drawn;
  glFrontFace(GL_CW);  // the view matrix mirrors z: counter-clockwise fronts arrive clockwise
  passTimer.BeginFrame();

  // The window's framebuffer keeps nothing across a swap. While menus redraw in part a window's
  // frame is drawn into an image of its own, which keeps the last frame, UI and all, for the
  // next part to go onto, and is then copied to the window. Where the window shows frames by
  // copying parts of its back buffer instead of swapping, the back buffer itself keeps the frame
  // and the part goes straight onto it: no image and no full-size copy.
  const bool moving = _movingFrames >= 2;
  const bool composing = _present && redrawOnChange && _partsMode && !moving;
  const bool inPlace = composing && windowKeepsFrame != nullptr;
  bool holdsNothing = false;
  if (!composing || inPlace) {
    _composed.reset();
    holdsNothing = inPlace && !windowKeepsFrame();
  } else if (!_composed) {
    _composed = std::make_unique<RenderTexture>(size.x, size.y, false);
    holdsNothing = true;
  }
  if (holdsNothing) {
    // Drawn whole.
    _keepView = false;
    _changedRenderers.reset();
  }
  if (composing && !inPlace) std::swap(_frame, _composed);
  // While the UI stays as it is (a menu nobody touches) the cameras' part goes straight onto a
  // kept back buffer, with the UI over it: one pass of the GL a frame. The kept picture then lags
  // behind, and the first frame that needs it (the UI changed) draws the cameras whole.
  const bool direct = inPlace && camerasDue && !uiChanged && _stillUiFrames >= kStillUiFrames;
  if (!direct && !(_backdropHolds && !stale)) {
    camerasDue = true;
    _keepView = false;
    _changedRenderers.reset();
  }
  // Otherwise on a kept back buffer the cameras draw into the kept picture, and the part is then
  // copied onto the window with the UI over it: one pass of the GL into the window, not two.
  if (inPlace && !_backdrop) _backdrop = std::make_unique<RenderTexture>(size.x, size.y, false);
  const bool intoBackdrop = inPlace && camerasDue && !direct;
  if (intoBackdrop) std::swap(_frame, _backdrop);
  SetTarget(nullptr);
  if (camerasDue) {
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
    // Pictures of another size (a menu's smaller world, a step of the dynamic resolution) have
    // no use for the last size's scratch images: they go before the new ones are made, so that
    // the two sets are never held at once.
    const float scale = PictureScale();
    const glm::ivec2 pictureSize(std::max(static_cast<int>(static_cast<float>(size.x) * scale), 1),
                                 std::max(static_cast<int>(static_cast<float>(size.y) * scale), 1));
    if (pictureSize != _pictureSize) _temporaries.clear();
    _pictureSize = pictureSize;
    for (Camera* camera : cameras) RenderCamera(*camera);
    if (intoBackdrop) std::swap(_frame, _backdrop);
    if (_part) ++_frameCounts.partFrames;
    _backdropHolds = throttled && !moving && !direct;
    if (throttled && moving) {
      _backdropCurrent = false;  // the next frame is drawn whole again
    } else if (throttled) {
      if (!_backdrop) _backdrop = std::make_unique<RenderTexture>(size.x, size.y, false);
      // The part only, when only a part was redrawn.
      if (!intoBackdrop && !direct) CopyColor(*_frame, *_backdrop);
      _backdropCurrent = true;
      _lastCameraDraw = now;
    }
  }
  // A window's own framebuffer keeps nothing across a swap: a frame redrawn in part straight
  // into it is put together on the kept picture.
  const bool wholeUi = !camerasDue || (_part && (uiChanged || (_present && !composing)));
  // The UI is drawn over the whole frame, on the kept picture.
  if (wholeUi) {
    _part.reset();
    _pieces.clear();
  }
  if (inPlace && !direct) {
    Graphics::Blit(*_backdrop, *_frame, *_copy);  // the part, or all of it
  } else if (wholeUi) {
    CopyColor(*_backdrop, *_frame);
  }
  passTimer.Mark("cameras");
  if (inPlace) {
    if (!_pieces.empty()) {
      _windowParts = _pieces;
    } else {
      _windowParts.push_back(_part ? *_part : glm::ivec4(0, 0, size.x, size.y));
    }
  }
  if (!throttled) {
    RecordUi();
    _uiMeshCurrent = false;
  }
  DrawUi();
  passTimer.Mark("ui");
  if (composing && !inPlace) {
    std::swap(_frame, _composed);
    _part.reset();
    _pieces.clear();
    CopyColor(*_composed, *_frame);
    passTimer.Mark("present");
  }
  for (auto& t : _temporaries) t.inUse = false;
  if (camerasDue) DropUnusedImages();
  _part.reset();
  _pieces.clear();
  glDisable(GL_SCISSOR_TEST);
}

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
      if (!c->isActiveAndEnabled()) continue;
      h.Add(static_cast<const void*>(c.get()));
      if (const auto* bloom = dynamic_cast<const BloomEffect*>(c.get())) {
        h.Add(bloom->intensity);
        h.Add(bloom->threshold);
      } else if (const auto* correction = dynamic_cast<const ColorCorrectionEffect*>(c.get())) {
        h.Add(correction->saturation);
      } else if (dynamic_cast<const NoiseAndScratchesEffect*>(c.get()) != nullptr) {
        h.Add(_frameCounts.rendered);  // film grain changes every frame
      } else if (auto* effect = dynamic_cast<PostProcess*>(c.get())) {
        // The fade-to-sky fog's own settings (its rays follow the camera, compared on its own).
        SkyFog fog;
        if (effect->DescribeSkyFog(*camera, fog)) {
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
        }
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
  h.AddMaterial(RenderSettings::skybox.get());
  Scene& scene = Engine::Current().scene();
  if (const Light* light = scene.FindFirst<Light>(); light != nullptr) {
    h.Add(light->enabled());
    h.AddPlace(light->transform().localToWorld());
    h.Add(light->color);
    h.Add(light->intensity);
  }
  _rendererStates.clear();
  for (const Renderer* renderer : scene.FindAll<Renderer>()) {
    Hasher r;
    r.Add(renderer->enabled());
    r.Add(renderer->sceneObject().layer());
    r.Add(renderer->sortingOrder);
    for (const auto& material : renderer->materials) r.AddMaterial(material.get());
    if (dynamic_cast<const MeshRenderer*>(renderer) != nullptr) {
      // A mesh swapped on the filter (the map's route, as it grows) draws something else.
      const MeshFilter* filter = renderer->sceneObject().GetComponent<MeshFilter>();
      r.Add(static_cast<const void*>(filter != nullptr ? filter->mesh.get() : nullptr));
    } else if (const auto* skinned = dynamic_cast<const SkinnedMeshRenderer*>(renderer)) {
      r.Add(static_cast<const void*>(skinned->sharedMesh.get()));
    } else if (const auto* sprite = dynamic_cast<const SpriteRenderer*>(renderer)) {
      r.Add(static_cast<const void*>(sprite->sprite.get()));
      r.Add(sprite->color);
      r.Add(sprite->size);
      r.Add(sprite->flipX);
    } else if (const auto* text = dynamic_cast<const TextMesh*>(renderer)) {
      r.Add(text->text);
      r.Add(text->color);
      r.Add(text->fontSize);
      r.Add(text->characterSize);
    } else if (const auto* trail = dynamic_cast<const TrailRenderer*>(renderer)) {
      // A trail of two points or more fades as game time passes, even where nothing moves.
      const auto& points = trail->points();
      r.Add(points.size());
      if (!points.empty()) {
        r.Add(points.front().position);
        r.Add(points.back().position);
      }
      if (points.size() > 1) r.Add(Time::gameTime());
    }
    _rendererStates.push_back({renderer, r.value, renderer->transform().localToWorld()});
  }
  return h.value;
}

bool RenderSystem::CanDrawInPart(Camera& camera) const {
  // The game's own hooks and effects may read or write anywhere in the picture.
  if (camera.clearFlags != CameraClear::Skybox && camera.clearFlags != CameraClear::SolidColor)
    return false;
  for (const auto& c : camera.sceneObject().components()) {
    if (!c->isActiveAndEnabled()) continue;
    Component* component = c.get();
    if (const auto* hook = dynamic_cast<CameraHook*>(component);
        hook != nullptr && hook->TouchesPicture())
      return false;
    if (dynamic_cast<NoiseAndScratchesEffect*>(component) != nullptr) return false;
    // The fade-to-sky fog is one colour step of the composite: it reads each pixel's own depth.
    SkyFog fog;
    if (auto* effect = dynamic_cast<PostProcess*>(component);
        effect != nullptr && !effect->DescribeSkyFog(camera, fog))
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
  if (Empty(rect)) return true;  // out of view, it costs nothing to look again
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

void RenderSystem::ApplyScissor(const RenderTexture& target) const {
  if (!_part) {
    glDisable(GL_SCISSOR_TEST);
    return;
  }
  // Rounded outwards, so that a target smaller than the frame redraws every pixel the part
  // touches.
  const double sx = static_cast<double>(target.width()) / _frame->width();
  const double sy = static_cast<double>(target.height()) / _frame->height();
  const int x0 = static_cast<int>(std::floor(_part->x * sx));
  const int y0 = static_cast<int>(std::floor(_part->y * sy));
  const int x1 = static_cast<int>(std::ceil(_part->z * sx));
  const int y1 = static_cast<int>(std::ceil(_part->w * sy));
  glEnable(GL_SCISSOR_TEST);
  glScissor(x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0));
}

void RenderSystem::ForEachPiece(const RenderTexture& target, const std::function<void()>& draw) {
  if (_pieces.empty()) {
    draw();
    return;
  }
  const std::optional<glm::ivec4> part = _part;
  for (const glm::ivec4& piece : _pieces) {
    _part = piece;
    ApplyScissor(target);
    draw();
  }
  _part = part;
  ApplyScissor(target);
}

std::vector<glm::ivec4> RenderSystem::JoinPieces(std::vector<glm::ivec4> areas) {
  // Pieces this near each other are joined: scaled to a quarter of three quarters of the frame
  // and rounded outwards they would overlap.
  constexpr int kGap = 16;
  // More pieces cost more draws than the pixels they save.
  constexpr size_t kMostPieces = 6;
  std::erase_if(areas, Empty);
  const auto near = [](const glm::ivec4& a, const glm::ivec4& b) {
    return Overlap(a + glm::ivec4(-kGap, -kGap, kGap, kGap), b);
  };
  for (bool joined = true; joined;) {
    joined = false;
    for (size_t i = 0; i < areas.size() && !joined; ++i) {
      for (size_t j = i + 1; j < areas.size() && !joined; ++j) {
        // Near each other, or one box round both costs no more pixels than the two.
        const glm::ivec4 both = Unite(areas[i], areas[j]);
        if (near(areas[i], areas[j]) || Area(both) <= Area(areas[i]) + Area(areas[j])) {
          areas[i] = both;
          areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(j));
          joined = true;
        }
      }
    }
    if (!joined && areas.size() > kMostPieces) {
      // The two whose box round both adds the fewest pixels.
      size_t bi = 0, bj = 1;
      long best = std::numeric_limits<long>::max();
      for (size_t i = 0; i < areas.size(); ++i) {
        for (size_t j = i + 1; j < areas.size(); ++j) {
          const long added = Area(Unite(areas[i], areas[j])) - Area(areas[i]) - Area(areas[j]);
          if (added < best) {
            best = added;
            bi = i;
            bj = j;
          }
        }
      }
      areas[bi] = Unite(areas[bi], areas[bj]);
      areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(bj));
      joined = true;
    }
  }
  return areas;
}

void RenderSystem::CopyColor(const RenderTexture& source, const RenderTexture& destination) {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, source.framebuffer());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, destination.framebuffer());
  ApplyScissor(destination);
  ForEachPiece(destination, [&] {
    glBlitFramebuffer(0, 0, source.width(), source.height(), 0, 0, destination.width(),
                      destination.height(), GL_COLOR_BUFFER_BIT, GL_NEAREST);
  });
  SetTarget(nullptr);
}

void RenderSystem::RenderCamera(Camera& camera) {
  camera.SetTargetAspect(static_cast<float>(_frame->width()) /
                         static_cast<float>(_frame->height()));
  const float scale = PictureScale();
  const int w = std::max(static_cast<int>(static_cast<float>(_frame->width()) * scale), 1);
  const int h = std::max(static_cast<int>(static_cast<float>(_frame->height()) * scale), 1);

  std::vector<CameraHook*> hooks;
  for (const auto& c : camera.sceneObject().components()) {
    if (!c->isActiveAndEnabled()) continue;
    if (auto* hook = dynamic_cast<CameraHook*>(c.get())) hooks.push_back(hook);
  }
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
    RenderTexture* below = _frame.get();
    if (!below->colorTexture()) {
      below = &GetTemporary(_frame->width(), _frame->height());
      CopyColor(*_frame, *below);
    }
    Graphics::Blit(*below, drawTarget);
    if (below != _frame.get()) ReleaseTemporary(*below);
  }
  FrameUniforms frame;
  frame.view = camera.viewMatrix();
  frame.proj = camera.projectionMatrix();
  frame.cameraPos = camera.transform().position();
  if (_keepView) {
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
  const glm::ivec2 frameSize(_frame->width(), _frame->height());
  std::vector<glm::ivec4> itemRects;
  std::unordered_map<const Renderer*, DrawnRenderer> drawn;
  float nearest = std::numeric_limits<float>::max();
  for (Renderer* renderer : scene.FindAll<Renderer>()) {
    if (!renderer->enabled()) continue;
    if ((camera.cullingMask & (1u << static_cast<unsigned>(renderer->sceneObject().layer()))) == 0)
      continue;
    const size_t first = list.items().size();
    renderer->CollectDraws(list, camera);
    if (!track) continue;
    DrawnRenderer state;
    state.model = renderer->transform().localToWorld();
    const auto before = _drawn.find(renderer);
    if (_keepView && before != _drawn.end() && _changedRenderers->count(renderer) == 0) {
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
      const float distance = _keepView ? 0.0f : DistanceTo(item, frame.cameraPos);
      if (distance > 0.0f) nearest = std::min(nearest, distance);
    }
    if (const auto was = _drawn.find(renderer); was != _drawn.end()) state.look = was->second.look;
    drawn[renderer] = state;
  }
  passTimer.Count("culled draws", static_cast<double>(list.culled()));
  auto& items = list.items();
  if (track && _keepView) {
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
    for (const auto& c : camera.sceneObject().components()) {
      const auto* bloom = dynamic_cast<const BloomEffect*>(c.get());
      if (bloom != nullptr && c->isActiveAndEnabled() && bloom->intensity > 0.0f) glow = true;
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
      _part = part;
      if (pieces.size() > 1) _pieces = std::move(pieces);
      std::vector<DrawItem> inside;
      for (size_t i = 0; i < items.size(); ++i) {
        bool overlaps = Overlap(itemRects[i], part);
        if (overlaps && !_pieces.empty()) {
          overlaps = std::any_of(_pieces.begin(), _pieces.end(), [&](const glm::ivec4& piece) {
            return Overlap(itemRects[i], piece);
          });
        }
        if (overlaps) inside.push_back(items[i]);
      }
      items.swap(inside);
    }
  }
  if (track) {
    // What the picture now shows, for the next frame to compare with.
    for (const RendererState& state : _rendererStates) {
      const bool redrawn = !_keepView || _changedRenderers->count(state.renderer) != 0;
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
    if (!_keepView) {
      _drawnView = frame.view;
      _drawnProj = frame.proj;
      _drawnNearest = nearest;
    }
    _drawnValid = true;
  } else {
    _drawnValid = false;
  }

  SetTarget(&drawTarget);
  glDepthMask(GL_TRUE);
  GLbitfield clear = GL_DEPTH_BUFFER_BIT;
  if (camera.clearFlags == CameraClear::SolidColor || camera.clearFlags == CameraClear::Skybox) {
    const Color bg = camera.backgroundColor;
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    clear |= GL_COLOR_BUFFER_BIT;
  }
  if (camera.clearFlags != CameraClear::Nothing) ForEachPiece(drawTarget, [&] { glClear(clear); });
  passTimer.Mark("clear");
  const auto split =
      std::partition(items.begin(), items.end(), [](const DrawItem& d) { return d.queue < 2500; });
  std::vector<DrawItem> opaque(items.begin(), split), transparent(split, items.end());
  std::stable_sort(opaque.begin(), opaque.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.material->shader() != b.material->shader())
      return a.material->shader() < b.material->shader();
    if (a.material != b.material) return a.material < b.material;
    // Copies of one mesh side by side, so that they draw as one instanced call.
    if (a.mesh != b.mesh) return a.mesh < b.mesh;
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
  // Behind a fade-to-sky fog that leaves nothing of what lies at the far plane, every pixel
  // left there turns into the fog's sky on screen: a sky drawn there would only be painted over.
  // Not when multisampled: an edge's samples are averaged before the fog sees the pixel's one
  // depth, so the sky behind the edge must be there.
  const bool farTurnsToSky = samples == 1 && SkyFogViewDistance(camera) <= camera.farClipPlane;
  if (camera.clearFlags == CameraClear::Skybox && RenderSettings::skybox && !farTurnsToSky)
    ForEachPiece(drawTarget, [&] { DrawSky(*RenderSettings::skybox, frame); });
  passTimer.Mark("sky");
  DrawInPieces(transparent, frame, drawTarget);
  passTimer.Mark("transparent");
  if (multisampled != nullptr) {
    ForEachPiece(picture, [&] { multisampled->ResolveInto(picture); });
    ReleaseTemporary(*multisampled);
    passTimer.Mark("resolve");
  }

  RunEffects(camera, picture);
  ReleaseTemporary(picture);
  SetTarget(nullptr);
  for (CameraHook* hook : hooks) hook->OnPostRender(camera);
}

void RenderSystem::RunEffects(Camera& camera, RenderTexture& picture) {
  const int w = picture.width(), h = picture.height();
  SetGlobalTexture("_CameraDepthTexture", picture.depthTexture());
  SetGlobalVector("_ProjectionParams",
                  {1.0f, camera.nearClipPlane, camera.farClipPlane, 1.0f / camera.farClipPlane});
  SetGlobalVector("_ScreenSize", {static_cast<float>(w), static_cast<float>(h), 0.0f, 0.0f});

  RenderTexture* source = &picture;
  const auto next = [&]() -> RenderTexture& { return GetTemporary(w, h, false); };
  const auto advance = [&](RenderTexture& destination) {
    if (source != &picture) ReleaseTemporary(*source);
    source = &destination;
  };
  // The fade-to-sky fog, bloom's glow and the colour correction are not drawn as passes of their
  // own: they wait and are applied together in the next full-screen pass, usually the final one
  // into the frame.
  PendingComposite pending;
  const auto flush = [&] {
    if (pending.empty()) return;
    RenderTexture& destination = next();
    Composite(pending, *source, destination);
    advance(destination);
  };
  for (const auto& c : camera.sceneObject().components()) {
    if (!c->isActiveAndEnabled()) continue;
    Component* component = c.get();
    if (auto* effect = dynamic_cast<PostProcess*>(component)) {
      SkyFog fog;
      if (effect->DescribeSkyFog(camera, fog)) {
        if (!fog.enabled) continue;
        if (!pending.empty()) flush();  // the fog is applied to the picture as it stands
        pending.fog = fog;
        pending.fogSky = &DrawFogSky(fog, *source);
        passTimer.Mark("fog sky");
        continue;
      }
      flush();
      RenderTexture& destination = next();
      SetTarget(&destination);
      effect->OnRenderImage(camera, *source, destination);
      advance(destination);
      passTimer.Mark("post-process");
    } else if (auto* bloom = dynamic_cast<BloomEffect*>(component)) {
      if (bloom->intensity <= 0.0f) continue;
      // The glow is taken from the picture as it stands; a fog still pending is applied on the
      // way into the glow.
      if (pending.glow != nullptr || pending.saturation) flush();
      pending.glow = &BloomGlow(*bloom, *source, pending);
      pending.intensity = bloom->intensity;
      passTimer.Mark("bloom");
    } else if (auto* correction = dynamic_cast<ColorCorrectionEffect*>(component)) {
      if (pending.saturation) flush();
      pending.saturation = correction->saturation;
    } else if (auto* noise = dynamic_cast<NoiseAndScratchesEffect*>(component)) {
      flush();
      RenderTexture& destination = next();
      // The effect's own generator: film grain must not consume the game's random draws.
      const auto draw = [this] {
        _noiseState = _noiseState * 1664525u + 1013904223u;
        return static_cast<float>(_noiseState >> 8) / static_cast<float>(1u << 24);
      };
      _noise->SetFloat("_GrainIntensity", noise->grainIntensity);
      _noise->SetFloat("_ScratchIntensity", noise->scratchIntensity);
      const float a = draw(), b = draw(), c2 = draw(), d = draw();
      _noise->SetVector("_Seed", {a, b, c2, d});
      const auto scratch = [&] { return draw() < 0.5f ? draw() : -1.0f; };
      const float s0 = scratch(), s1 = scratch(), s2 = scratch(), s3 = scratch();
      _noise->SetVector("_Scratches", {s0, s1, s2, s3});
      Graphics::Blit(*source, destination, *_noise);
      advance(destination);
    }
  }
  Composite(pending, *source, *_frame);
  if (source != &picture) ReleaseTemporary(*source);
  passTimer.Mark("composite");
  SetGlobalTexture("_CameraDepthTexture", nullptr);
}

RenderTexture& RenderSystem::DrawFogSky(const SkyFog& fog, RenderTexture& source) {
  // The size of bloom's prefilter, whose pixels then each find their own sky sample.
  RenderTexture& sky =
      GetTemporary(std::max(source.width() / 4, 1), std::max(source.height() / 4, 1));
  SetSkyFogParameters(*_fogSky, fog);
  SetTarget(&sky);
  // Whole even when a part of the frame is redrawn: the passes that look it up filter across
  // the part's edge, and the pass costs little.
  glDisable(GL_SCISSOR_TEST);
  DrawScreenQuad(*_fogSky, kScreenCorners, kScreenUvs, fog.rays, kScreenOrtho);
  _fogSky->SetTexture("_SkyCubemap", nullptr);
  return sky;
}

void RenderSystem::UseSkyFog(Material& material, const PendingComposite& pending) {
  material.SetKeyword("SKY_FOG", pending.fog.has_value());
  material.SetKeyword("SKY_IMAGE", pending.fogSky != nullptr);
  if (pending.fog) SetSkyFogParameters(material, *pending.fog);
  material.SetTexture("_SkyFogImage",
                      pending.fogSky != nullptr ? pending.fogSky->colorTexture() : nullptr);
}

RenderTexture& RenderSystem::BloomGlow(const BloomEffect& bloom, RenderTexture& source,
                                       const PendingComposite& pending) {
  // Straight to a quarter of the size: four bilinear taps two source pixels apart average a
  // four-by-four block, the same filter as halving twice, at a fraction of the pixel work.
  const int qw = std::max(source.width() / 4, 1), qh = std::max(source.height() / 4, 1);
  RenderTexture& quarterA = GetTemporary(qw, qh);
  RenderTexture& quarterB = GetTemporary(qw, qh);
  Material& prefilter = *_bloomPrefilter;
  prefilter.SetFloat("_Threshold", bloom.threshold);
  prefilter.SetVector("_TexelSize", {2.0f / static_cast<float>(source.width()),
                                     2.0f / static_cast<float>(source.height()), 0, 0});
  UseSkyFog(prefilter, pending);
  BlitWithRays(source, quarterA, prefilter,
               pending.fog ? pending.fog->rays : std::array<vec3, 4>{});
  prefilter.SetTexture("_SkyCubemap", nullptr);
  prefilter.SetTexture("_SkyFogImage", nullptr);
  // One horizontal and one vertical pass with the taps spread by the square root of two blur
  // as wide as two rounds at one texel (the widths of Gaussians add as squares), with two passes
  // fewer, each of which costs a round trip through the rasteriser's threads.
  constexpr float kSpread = 1.41421356f;
  _blur->SetVector("_TexelDir", {kSpread / static_cast<float>(qw), 0, 0, 0});
  Graphics::Blit(quarterA, quarterB, *_blur);
  _blur->SetVector("_TexelDir", {0, kSpread / static_cast<float>(qh), 0, 0});
  Graphics::Blit(quarterB, quarterA, *_blur);
  ReleaseTemporary(quarterB);
  return quarterA;
}

void RenderSystem::Composite(PendingComposite& pending, RenderTexture& source,
                             RenderTexture& destination) {
  Material& m = *_composite;
  UseSkyFog(m, pending);
  m.SetKeyword("BLOOM", pending.glow != nullptr);
  // Full saturation gives every colour back as it is (after take-off, for most of a flight).
  m.SetKeyword("SATURATE", pending.saturation.has_value() && *pending.saturation != 1.0f);
  if (pending.glow != nullptr) {
    m.SetFloat("_Intensity", pending.intensity);
    m.SetTexture("_BloomTex", pending.glow->colorTexture());
  }
  if (pending.saturation) m.SetFloat("_Saturation", *pending.saturation);
  BlitWithRays(source, destination, m, pending.fog ? pending.fog->rays : std::array<vec3, 4>{});
  m.SetTexture("_BloomTex", nullptr);
  m.SetTexture("_SkyCubemap", nullptr);
  m.SetTexture("_SkyFogImage", nullptr);
  if (pending.glow != nullptr) ReleaseTemporary(*pending.glow);
  if (pending.fogSky != nullptr) ReleaseTemporary(*pending.fogSky);
  pending = {};
}

void RenderSystem::BlitWithRays(RenderTexture& source, RenderTexture& destination,
                                Material& material, const std::array<vec3, 4>& rays) {
  const std::shared_ptr<Texture> previous = material.GetTexture("_MainTex");
  material.SetTexture("_MainTex", source.colorTexture());
  SetTarget(&destination);
  ForEachPiece(destination,
               [&] { DrawScreenQuad(material, kScreenCorners, kScreenUvs, rays, kScreenOrtho); });
  material.SetTexture("_MainTex", previous);
}

void SetSkyFogParameters(Material& material, const SkyFog& fog) {
  material.SetFloat("_DistanceOffset", fog.distanceOffset);
  material.SetFloat("_LinearGrad", fog.linearGrad);
  material.SetFloat("_LinearOffs", fog.linearOffset);
  material.SetFloat("_Density", fog.density);
  material.SetKeyword("FOG_EXP", fog.falloff == SkyFog::Falloff::Exponential);
  material.SetKeyword("FOG_EXP2", fog.falloff == SkyFog::Falloff::ExponentialSquared);
  material.SetKeyword("RADIAL_DIST", fog.radial);
  material.SetTexture("_SkyCubemap", fog.sky);
  material.SetColor("_SkyTint", fog.skyTint);
  material.SetFloat("_SkyExposure", fog.skyExposure);
  material.SetFloat("_SkyRotation", fog.skyRotation);
}

void RenderSystem::RecordUi() {
  _painter.Clear();
  _painter.SetScreenSize(
      {static_cast<float>(_frame->width()), static_cast<float>(_frame->height())});
  UiPainter::RunDrawers(_painter);
  if (showFps) DrawFps();
}

void RenderSystem::DrawUi() {
  if (_painter.vertices().empty()) return;

  Mesh& mesh = *_uiMesh;
  // The UI's vertices go to the GL once for all its batches, and not again while they stay as
  // they were (a menu nobody touches, over a moving world).
  if (!_uiMeshCurrent) {
    mesh.positions.clear();
    mesh.colors.clear();
    mesh.uvs.clear();
    mesh.normals.clear();
    for (const UiVertex& v : _painter.vertices()) {
      mesh.positions.emplace_back(v.position, 0.0f);
      mesh.colors.push_back(v.color);
      mesh.uvs.push_back(v.uv);
    }
    mesh.BindDynamic();
    _uiMeshCurrent = true;
  }
  SetTarget(nullptr);
  const float w = static_cast<float>(_frame->width()), h = static_cast<float>(_frame->height());
  const mat4 projection = glm::ortho(0.0f, w, h, 0.0f, -1.0f, 1.0f);
  for (const auto& batch : _painter.batches()) {
    _ui->SetTexture("_MainTex", batch.texture);
    const Shader::Program* program = UseMaterial(*_ui, nullptr);
    if (program == nullptr) break;
    if (const GLint loc = program->Location("u_viewProj"); loc >= 0) {
      glUniformMatrix4fv(loc, 1, GL_FALSE, &projection[0][0]);
    }
    ForEachPiece(*_frame, [&] {
      if (batch.clip) {
        const Rect& c = *batch.clip;
        glm::ivec4 box(static_cast<GLint>(c.x), static_cast<GLint>(h - c.yMax()), 0, 0);
        box.z = box.x + static_cast<GLsizei>(c.width);
        box.w = box.y + static_cast<GLsizei>(c.height);
        if (_part)
          box = glm::ivec4(glm::max(glm::ivec2(box), glm::ivec2(*_part)),
                           glm::min(glm::ivec2(box.z, box.w), glm::ivec2(_part->z, _part->w)));
        glEnable(GL_SCISSOR_TEST);
        glScissor(box.x, box.y, std::max(box.z - box.x, 0), std::max(box.w - box.y, 0));
      } else {
        ApplyScissor(*_frame);
      }
      mesh.DrawRange(batch.firstVertex, batch.vertexCount);
      ++_drawCalls;
    });
  }
  glDisable(GL_SCISSOR_TEST);
  _ui->SetTexture("_MainTex", nullptr);
  _painter.Clear();
}

void RenderSystem::DrawFps() {
  // The figure changes twice a second: readable, and it averages over the frames in between.
  const auto now = std::chrono::steady_clock::now();
  if (_fpsFrames == 0) _fpsSince = now;
  ++_fpsFrames;
  const double seconds = std::chrono::duration<double>(now - _fpsSince).count();
  if (seconds >= 0.5) {
    char text[48];
    std::snprintf(text, sizeof(text), "%.0f fps  %.1f ms", (_fpsFrames - 1) / seconds,
                  1000.0 * seconds / (_fpsFrames - 1));
    _fpsText = text;
    _fpsFrames = 1;
    _fpsSince = now;
  }
  if (_fpsText.empty()) return;
  TextStyle style;
  style.size = 18.0f;
  const Rect box{8.0f, 6.0f, 200.0f, 24.0f};
  style.color = {0.0f, 0.0f, 0.0f, 0.6f};
  _painter.DrawText(_fpsText, {box.x + 1.0f, box.y + 1.0f, box.width, box.height}, style);
  style.color = {1.0f, 1.0f, 1.0f, 1.0f};
  _painter.DrawText(_fpsText, box, style);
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

namespace Graphics {

void Blit(RenderTexture& source, RenderTexture& destination) {
  RenderSystem* rs = RenderSystem::Current();
  if (rs == nullptr) return;
  static std::shared_ptr<Material> copy = Material::Create("Hidden/Copy");
  Blit(source, destination, *copy);
}

void Blit(RenderTexture& source, RenderTexture& destination, Material& material, int /*pass*/) {
  RenderSystem* rs = RenderSystem::Current();
  if (rs == nullptr) return;
  rs->BlitWithRays(source, destination, material, {});
}

void SetRenderTarget(RenderTexture& target) {
  if (RenderSystem* rs = RenderSystem::Current()) rs->SetTarget(&target);
}

void DrawScreenQuad(Material& material, const std::array<ScreenVertex, 4>& corners, int /*pass*/) {
  RenderSystem* rs = RenderSystem::Current();
  if (rs == nullptr) return;
  std::array<vec3, 4> p;
  std::array<vec2, 4> uv0;
  std::array<vec3, 4> uv1;
  for (size_t i = 0; i < 4; ++i) {
    p[i] = corners[i].position;
    uv0[i] = corners[i].uv0;
    uv1[i] = corners[i].uv1;
  }
  rs->DrawScreenQuad(material, p, uv0, uv1, kScreenOrtho);
}

}  // namespace Graphics

}  // namespace engine
