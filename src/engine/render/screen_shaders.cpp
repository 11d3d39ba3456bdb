// The engine's own shaders for the flat passes: the screen effects' full-screen quads and the UI.
// Bodies are in the common subset of GLSL 330 core and GLSL ES 300 (see scene_shaders.cpp).
#include "engine/render/builtin_shaders.h"

namespace engine {

namespace {

using Type = ShaderProperty::Type;
using builtin_shaders::kSkySample;
using builtin_shaders::Prop;

// Every flat pass: the screen effects' full-screen quads (a view ray in the second texture
// coordinates) and the UI's vertices (with their colours), projected onto the screen.
const char* kScreenVertex = R"(
in vec3 a_position;
in vec4 a_color;
in vec2 a_uv;
in vec3 a_uv1;
uniform mat4 u_viewProj;
out vec4 v_color;
out vec2 v_uv;
out vec3 v_ray;
void main() {
  v_color = a_color;
  v_uv = a_uv;
  v_ray = a_uv1;
  gl_Position = u_viewProj * vec4(a_position, 1.0);
}
)";

const char* kCopyFragment = R"(
in vec2 v_uv;
uniform sampler2D _MainTex;
out vec4 o_color;
void main() { o_color = texture(_MainTex, v_uv); }
)";

const char* kBloomPrefilter = R"(
in vec2 v_uv;
in vec3 v_ray;
uniform sampler2D _MainTex;
uniform float _Threshold;
uniform vec2 _TexelSize;
out vec4 o_color;
vec3 Tap(vec2 offset, vec3 sky) {
  vec2 uv = v_uv + _TexelSize * offset;
  vec3 c = texture(_MainTex, uv).rgb;
#ifdef SKY_FOG
  // The fog is still to come in the composite: the glow is taken from the fogged picture, each
  // tap at its own depth.
  c = mix(sky, c, SkyFogClarity(texture(_CameraDepthTexture, uv).r, v_ray));
#endif
  return c;
}
void main() {
#ifdef SKY_FOG
  // The ray moves by a pixel at most between the taps: one sky sample serves them all.
  vec3 sky = SkyBehind(v_uv, v_ray);
#else
  vec3 sky = vec3(0.0);
#endif
  // Four taps: the target gets an averaged, less flickery source.
  vec3 c = Tap(vec2(-0.5, -0.5), sky) + Tap(vec2(0.5, -0.5), sky) + Tap(vec2(-0.5, 0.5), sky) +
           Tap(vec2(0.5, 0.5), sky);
  c *= 0.25;
  float bright = max(c.r, max(c.g, c.b));
  // A soft knee half a tenth wide, so that pixels near the threshold fade in.
  float knee = 0.1;
  float soft = clamp(bright - _Threshold + knee, 0.0, 2.0 * knee);
  soft = soft * soft / (4.0 * knee + 0.00001);
  float contribution = max(soft, bright - _Threshold) / max(bright, 0.00001);
  o_color = vec4(c * contribution, 1.0);
}
)";

const char* kBlurFragment = R"(
in vec2 v_uv;
uniform sampler2D _MainTex;
uniform vec2 _TexelDir;
out vec4 o_color;
void main() {
  vec3 c = texture(_MainTex, v_uv).rgb * 0.227027;
  c += texture(_MainTex, v_uv + _TexelDir * 1.3846153).rgb * 0.3162162;
  c += texture(_MainTex, v_uv - _TexelDir * 1.3846153).rgb * 0.3162162;
  c += texture(_MainTex, v_uv + _TexelDir * 3.2307692).rgb * 0.0702702;
  c += texture(_MainTex, v_uv - _TexelDir * 3.2307692).rgb * 0.0702702;
  o_color = vec4(c, 1.0);
}
)";

// The colour steps of the camera's screen effects, shared by their own passes and by the one
// merged pass that applies them all on the way to the screen.
const char* kColorFunctions = R"(
vec3 AddGlow(vec3 c, vec3 glow) {
  // The glow fills at most nine tenths of what is left below white, with a soft shoulder: faint
  // glow adds as it is, a strong one (a turn into the sun, the glare of leaving the area) brightens
  // the picture without ever washing it to a flat white.
  vec3 room = 0.9 * (vec3(1.0) - clamp(c, 0.0, 1.0));
  return c + glow * room / (glow + room + 0.00001);
}
vec3 Saturate(vec3 c, float saturation) {
  float luma = dot(c, vec3(0.2126, 0.7152, 0.0722));
  return max(mix(vec3(luma), c, saturation), 0.0);
}
)";

const char* kBloomComposite = R"(
in vec2 v_uv;
uniform sampler2D _MainTex;
uniform sampler2D _BloomTex;
uniform float _Intensity;
out vec4 o_color;
void main() {
  vec4 c = texture(_MainTex, v_uv);
  o_color = vec4(AddGlow(c.rgb, texture(_BloomTex, v_uv).rgb * _Intensity), c.a);
}
)";

const char* kSaturationFragment = R"(
in vec2 v_uv;
uniform sampler2D _MainTex;
uniform float _Saturation;
out vec4 o_color;
void main() {
  vec4 c = texture(_MainTex, v_uv);
  o_color = vec4(Saturate(c.rgb, _Saturation), c.a);
}
)";

// The fade-to-sky fog, bloom's glow and the colour correction in one full-screen pass (each when
// its keyword is on), in that order, as their separate passes would apply them.
const char* kCompositeFragment = R"(
in vec2 v_uv;
in vec3 v_ray;
uniform sampler2D _MainTex;
uniform sampler2D _BloomTex;
uniform float _Intensity;
uniform float _Saturation;
out vec4 o_color;
void main() {
  vec4 c = texture(_MainTex, v_uv);
  vec3 rgb = c.rgb;
#ifdef SKY_FOG
  rgb = ApplySkyFog(rgb, v_uv, v_ray);
#endif
#ifdef BLOOM
  rgb = AddGlow(rgb, texture(_BloomTex, v_uv).rgb * _Intensity);
#endif
#ifdef SATURATE
  rgb = Saturate(rgb, _Saturation);
#endif
  o_color = vec4(rgb, c.a);
}
)";

const char* kNoiseFragment = R"(
in vec2 v_uv;
uniform sampler2D _MainTex;
uniform float _GrainIntensity;
uniform float _ScratchIntensity;
uniform vec4 _Seed;
uniform vec4 _Scratches;
uniform vec2 _ScreenSize;
out vec4 o_color;
float Hash(vec2 p) { return fract(sin(dot(p, vec2(12.9898, 78.233))) * 43758.5453); }
float Scratch(float x, float y) {
  float d = abs(v_uv.x - x) * _ScreenSize.x;
  // Broken, slightly wobbly lines a pixel or two wide.
  float visible = step(Hash(vec2(x * 97.0, floor(y * 24.0))), 0.75);
  return (1.0 - smoothstep(0.0, 1.5, d)) * visible;
}
void main() {
  vec4 c = texture(_MainTex, v_uv);
  float grain = Hash(floor(v_uv * _ScreenSize) + _Seed.xy * 1000.0) - 0.5;
  vec3 color = c.rgb + grain * _GrainIntensity * 0.3;
  float s = max(max(Scratch(_Scratches.x, v_uv.y + _Seed.z), Scratch(_Scratches.y, v_uv.y + _Seed.w)),
                max(Scratch(_Scratches.z, v_uv.y), Scratch(_Scratches.w, v_uv.y + _Seed.x)));
  color = mix(color, vec3(0.92, 0.88, 0.80), s * _ScratchIntensity);
  vec2 centred = v_uv - 0.5;
  color *= 1.0 - dot(centred, centred) * 0.6 * _GrainIntensity;
  o_color = vec4(clamp(color, 0.0, 1.0), c.a);
}
)";

// Distance fog that fades into the sky seen in the same direction, from the camera's depth and
// the per-vertex rays (texture coordinates 1) that run from the camera to the far-plane corners.
// Shared by the fog's own pass, the merged composite and bloom's prefilter, so that all three
// see the same fogged picture. Needs kSkySample before it.
const char* kSkyFogFunctions = R"(
uniform sampler2D _CameraDepthTexture;
uniform vec4 _ProjectionParams;
uniform samplerCube _SkyCubemap;
uniform vec4 _SkyTint;
uniform float _SkyExposure;
uniform float _SkyRotation;
uniform float _DistanceOffset;
uniform float _LinearGrad;
uniform float _LinearOffs;
uniform float _Density;
// How much of the scenery shows at this depth sample: 1 clear, 0 all sky.
float SkyFogClarity(float depth, vec3 ray) {
  float n = _ProjectionParams.y, f = _ProjectionParams.z;
  float z = depth * 2.0 - 1.0;
  float eyeDepth = 2.0 * n * f / (f + n - z * (f - n));
#ifdef RADIAL_DIST
  float dist = length(ray * (eyeDepth / f));
#else
  float dist = eyeDepth;
#endif
  dist = max(dist - _DistanceOffset, 0.0);
#if defined(FOG_EXP)
  float fog = exp2(-_Density * dist);
#elif defined(FOG_EXP2)
  float e = _Density * dist;
  float fog = exp2(-e * e);
#else
  float fog = dist * _LinearGrad + _LinearOffs;
#endif
  return clamp(fog, 0.0, 1.0);
}
vec3 SkyFogColor(vec3 ray) {
  return SampleSky(_SkyCubemap, ray, _SkyTint, _SkyExposure, _SkyRotation);
}
#ifdef SKY_IMAGE
// The sky behind the screen, drawn once a frame at a quarter of the size (SkyFogColor at each of
// its pixels): a bilinear lookup costs a fraction of a cube-map sample, and the sky's cube map is
// far coarser than the screen, so the picture stays the same to a step or two of 8 bits.
uniform sampler2D _SkyFogImage;
vec3 SkyBehind(vec2 uv, vec3 ray) { return texture(_SkyFogImage, uv).rgb; }
#else
vec3 SkyBehind(vec2 uv, vec3 ray) { return SkyFogColor(ray); }
#endif
vec3 ApplySkyFog(vec3 color, vec2 uv, vec3 ray) {
  float clarity = SkyFogClarity(texture(_CameraDepthTexture, uv).r, ray);
  return mix(SkyBehind(uv, ray), color, clarity);
}
)";

// The sky the fog fades into, seen through each pixel.
const char* kSkyFogImageFragment = R"(
in vec3 v_ray;
out vec4 o_color;
void main() { o_color = vec4(SkyFogColor(v_ray), 1.0); }
)";

// The sky behind the screen where the scene drew nothing, at the far plane: with the fog in the
// scene's shaders, the pixels the fog turns wholly into sky.
const char* kFarPlaneVertex = R"(
in vec3 a_position;
in vec2 a_uv;
out vec2 v_uv;
void main() {
  v_uv = a_uv;
  gl_Position = vec4(a_uv * 2.0 - 1.0, 1.0, 1.0);
}
)";

// The fade-to-sky fog as a camera post-process of its own.
const char* kFadeToSkyboxFragment = R"(
in vec2 v_uv;
in vec3 v_ray;
uniform sampler2D _MainTex;
out vec4 o_color;
void main() {
  vec4 source = texture(_MainTex, v_uv);
  o_color = vec4(ApplySkyFog(source.rgb, v_uv, v_ray), source.a);
}
)";

const char* kUiFragment = R"(
in vec4 v_color;
in vec2 v_uv;
uniform sampler2D _MainTex;
out vec4 o_color;
void main() { o_color = texture(_MainTex, v_uv) * v_color; }
)";

void RegisterFlat(const char* name, const char* fragment, std::vector<ShaderProperty> props,
                  const std::string& prefix = "") {
  ShaderDesc d;
  d.name = name;
  d.vertex = kScreenVertex;
  d.fragment = prefix + fragment;
  d.properties = std::move(props);
  d.cull = CullMode::None;
  d.depthTest = false;
  d.depthWrite = false;
  Shader::Register(std::move(d));
}

}  // namespace

void builtin_shaders::RegisterScreenShaders() {
  const ShaderProperty mainTex = Prop("_MainTex", Type::Texture);
  // The fade-to-sky fog's parameters: its own pass's, and the merged composite's and bloom
  // prefilter's when the fog is applied there.
  const std::vector<ShaderProperty> skyFog = {Prop("_SkyCubemap", Type::Cubemap),
                                              Prop("_SkyTint", Type::Color, vec4(0.5f)),
                                              Prop("_SkyExposure", Type::Float, vec4(1, 0, 0, 0)),
                                              Prop("_SkyRotation", Type::Float),
                                              Prop("_DistanceOffset", Type::Float),
                                              Prop("_LinearGrad", Type::Float),
                                              Prop("_LinearOffs", Type::Float),
                                              Prop("_Density", Type::Float),
                                              Prop("_SkyFogImage", Type::Texture)};
  const auto with = [](std::vector<ShaderProperty> props, const std::vector<ShaderProperty>& more) {
    props.insert(props.end(), more.begin(), more.end());
    return props;
  };
  const std::string skyFogPrefix = std::string(kSkySample) + kSkyFogFunctions;
  RegisterFlat("Hidden/Copy", kCopyFragment, {mainTex});
  RegisterFlat("Hidden/BloomPrefilter", kBloomPrefilter,
               with({mainTex, Prop("_Threshold", Type::Float)}, skyFog), skyFogPrefix);
  RegisterFlat("Hidden/Blur", kBlurFragment, {mainTex});
  RegisterFlat("Hidden/BloomComposite", kBloomComposite,
               {mainTex, Prop("_BloomTex", Type::Texture)}, kColorFunctions);
  RegisterFlat("Hidden/ColorCorrection", kSaturationFragment,
               {mainTex, Prop("_Saturation", Type::Float, vec4(1, 0, 0, 0))}, kColorFunctions);
  RegisterFlat("Hidden/Composite", kCompositeFragment,
               with({mainTex, Prop("_BloomTex", Type::Texture),
                     Prop("_Saturation", Type::Float, vec4(1, 0, 0, 0))},
                    skyFog),
               kColorFunctions + skyFogPrefix);
  RegisterFlat("Hidden/NoiseAndScratches", kNoiseFragment, {mainTex});
  RegisterFlat("Hidden/FadeToSkybox", kFadeToSkyboxFragment, with({mainTex}, skyFog), skyFogPrefix);
  RegisterFlat("Hidden/SkyFogImage", kSkyFogImageFragment, skyFog, skyFogPrefix);
  {
    ShaderDesc d;
    d.name = "Hidden/FarPlaneCopy";
    d.vertex = kFarPlaneVertex;
    d.fragment = kCopyFragment;
    d.properties = {mainTex};
    d.cull = CullMode::None;
    d.depthWrite = false;  // tested: only where the depth is still the far plane's
    Shader::Register(std::move(d));
  }
  {
    ShaderDesc d;
    d.name = "Hidden/UI";
    d.vertex = kScreenVertex;
    d.fragment = kUiFragment;
    d.properties = {mainTex};
    d.blend = BlendMode::Alpha;
    d.cull = CullMode::None;
    d.depthTest = false;
    d.depthWrite = false;
    d.queue = 4000;
    Shader::Register(d);
  }
}

}  // namespace engine
