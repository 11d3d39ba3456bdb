// The engine's own shaders. Bodies are in the common subset of GLSL 330 core and GLSL ES 300;
// gl::ShaderPrelude() supplies the version line (and precision on ES).
#include "engine/render/shader.h"

namespace engine {

namespace {

using Type = ShaderProperty::Type;

// The FLAT_SHADED variant takes a triangle's normal and colour from its last corner instead of
// blending the three: a flat-shaded mesh then shares its corners between triangles.
// Instanced copies carry their own material colour (materials alike but for it share a draw).
const char* kFaceQualifier = R"(
#ifdef FLAT_SHADED
#define FACE flat
#else
#define FACE
#endif
#ifdef INSTANCING
#define MATERIAL_COLOR v_instanceColor
#else
#define MATERIAL_COLOR _Color
#endif
)";

// The light a lit surface facing `n` (of unit length) receives: the sun's, and the ambient of the
// sky and of the ground by how far it faces up.
const char* kFaceLight = R"(
uniform vec3 u_lightDir;
uniform vec3 u_lightColor;
uniform vec3 u_ambientSky;
uniform vec3 u_ambientGround;
vec3 FaceLight(vec3 n) {
  float diffuse = max(dot(n, -u_lightDir), 0.0);
  vec3 ambient = mix(u_ambientGround, u_ambientSky, n.y * 0.5 + 0.5);
  return ambient + u_lightColor * diffuse;
}
)";

const char* kMeshVertex = R"(
in vec3 a_position;
in vec3 a_normal;
in vec4 a_color;
in vec2 a_uv;
#ifdef INSTANCING
in mat4 a_model;
in mat3 a_normalMatrix;
in vec4 a_instanceColor;
flat out vec4 v_instanceColor;
#define u_model a_model
#define u_normalMatrix a_normalMatrix
#else
uniform mat4 u_model;
uniform mat3 u_normalMatrix;
#endif
uniform mat4 u_viewProj;
uniform vec4 _MainTex_ST;
out vec3 v_worldPos;
FACE out vec3 v_normal;
FACE out vec4 v_color;
out vec2 v_uv;
#ifdef VERTEX_FOG
out float v_fogClarity;
#ifdef SKY_FOG_SCENE
// The fade into the sky, worked out at the corners with the scene's fog: the pixels keep
// clarity * colour + (1 - clarity) * sky, the sky read where the corner lands on screen.
out float v_skyClarity;
out vec3 v_skyTerm;
#endif
#endif
#if defined(FLAT_SHADED) && defined(LIT)
uniform vec4 _Color;
uniform vec4 _EmissionColor;
flat out vec3 v_lightFront;
flat out vec3 v_lightBack;
#endif
void main() {
#ifdef INSTANCING
  v_instanceColor = a_instanceColor;
  vec4 materialColor = a_instanceColor;
#elif defined(FLAT_SHADED) && defined(LIT)
  vec4 materialColor = _Color;
#endif
  vec4 world = u_model * vec4(a_position, 1.0);
  v_worldPos = world.xyz;
  v_normal = u_normalMatrix * a_normal;
  v_color = a_color;
  v_uv = a_uv * _MainTex_ST.xy + _MainTex_ST.zw;
  gl_Position = u_viewProj * world;
#ifdef VERTEX_FOG
  v_fogClarity = FogClarity(world.xyz);
#ifdef SKY_FOG_SCENE
  v_skyClarity = SkyFogClarityAt(world.xyz);
  vec2 screen = gl_Position.xy / max(abs(gl_Position.w), 0.000001) * 0.5 + 0.5;
  v_skyTerm = textureLod(u_skyFogImage, screen, 0.0).rgb * (1.0 - v_skyClarity);
#endif
#endif
#if defined(FLAT_SHADED) && defined(LIT)
  // A flat face is lit alike all over: its light is worked out once, at its last corner, for
  // either side, instead of at every pixel. Untextured, its whole colour is.
  vec3 n = normalize(v_normal);
#ifdef NO_MAIN_TEXTURE
  vec3 albedo = (a_color * materialColor).rgb;
  v_lightFront = albedo * FaceLight(n) + _EmissionColor.rgb;
  v_lightBack = albedo * FaceLight(-n) + _EmissionColor.rgb;
#else
  v_lightFront = FaceLight(n);
  v_lightBack = FaceLight(-n);
#endif
#endif
}
)";

// Distance fog of the scene's render settings, measured from the camera (radially). The
// renderer compiles one variant per fog mode (FOG_LINEAR, FOG_EXP, FOG_EXP2, none), so a pixel
// pays only for its own mode: a software rasteriser runs every branch of a per-pixel switch.
// Shared by both stages: with VERTEX_FOG the vertex stage works the fog out at the corners and
// the pixels blend it, for meshes whose triangles are small enough that the blend matches the
// fog worked out at each pixel (the renderer decides).
const char* kFogClarity = R"(
uniform vec3 u_fogParams;
uniform vec3 u_cameraPos;
// How much of a surface at `worldPos` the fog leaves: 1 clear, 0 all fog.
float FogClarity(vec3 worldPos) {
#if defined(FOG_LINEAR) || defined(FOG_EXP) || defined(FOG_EXP2)
  float d = length(worldPos - u_cameraPos);
#if defined(FOG_LINEAR)
  float f = (u_fogParams.z - d) / max(u_fogParams.z - u_fogParams.y, 0.000001);
#elif defined(FOG_EXP)
  float f = exp2(-u_fogParams.x * 1.442695 * d);
#else
  float e = u_fogParams.x * 1.2011224 * d;
  float f = exp2(-e * e);
#endif
  return clamp(f, 0.0, 1.0);
#else
  return 1.0;
#endif
}
#ifdef SKY_FOG_SCENE
uniform sampler2D u_skyFogImage;
uniform vec4 u_skyFog;  // distance offset, density, linear gradient, linear offset
uniform int u_skyFogFalloff;  // 0 linear, 1 exponential, 2 exponential squared
uniform int u_skyFogRadial;
uniform mat4 u_view;
// How much of a surface at `worldPos` the fade into the sky leaves: 1 clear, 0 all sky.
float SkyFogClarityAt(vec3 worldPos) {
  float dist = u_skyFogRadial != 0 ? length(worldPos - u_cameraPos)
                                   : abs((u_view * vec4(worldPos, 1.0)).z);
  dist = max(dist - u_skyFog.x, 0.0);
  float clarity;
  if (u_skyFogFalloff == 2) {
    float e = u_skyFog.y * dist;
    clarity = exp2(-e * e);
  } else if (u_skyFogFalloff == 1) {
    clarity = exp2(-u_skyFog.y * dist);
  } else {
    clarity = dist * u_skyFog.z + u_skyFog.w;
  }
  return clamp(clarity, 0.0, 1.0);
}
#endif
)";

// With SKY_FOG_SCENE the camera's fade-to-sky fog follows the scene's fog at each pixel: the
// surface fades into the sky behind it (the renderer's quarter-size image of the sky seen through
// each pixel) by its distance, as the fog would from the depth buffer in a screen pass of its
// own, without that pass reading every pixel's depth back.
const char* kFogFunctions = R"(
uniform vec4 u_fogColor;
#ifdef VERTEX_FOG
in float v_fogClarity;
#endif
#ifdef SKY_FOG_SCENE
#ifdef VERTEX_FOG
in float v_skyClarity;
in vec3 v_skyTerm;
#else
uniform vec2 u_pictureTexel;
#endif
vec3 ApplySkyFogHere(vec3 color, vec3 worldPos) {
#ifdef VERTEX_FOG
  return color * v_skyClarity + v_skyTerm;
#else
  vec3 sky = texture(u_skyFogImage, gl_FragCoord.xy * u_pictureTexel).rgb;
  return mix(sky, color, SkyFogClarityAt(worldPos));
#endif
}
#endif
vec3 ApplyFog(vec3 color, vec3 worldPos) {
#if defined(VERTEX_FOG)
  color = mix(u_fogColor.rgb, color, v_fogClarity);
#elif defined(FOG_LINEAR) || defined(FOG_EXP) || defined(FOG_EXP2)
  color = mix(u_fogColor.rgb, color, FogClarity(worldPos));
#endif
#ifdef SKY_FOG_SCENE
  color = ApplySkyFogHere(color, worldPos);
#endif
  return color;
}
)";

const char* kLitFragment = R"(
in vec3 v_worldPos;
FACE in vec3 v_normal;
FACE in vec4 v_color;
in vec2 v_uv;
#ifdef FLAT_SHADED
flat in vec3 v_lightFront;
flat in vec3 v_lightBack;
#endif
uniform vec4 _Color;
uniform vec4 _EmissionColor;
uniform sampler2D _MainTex;
#ifdef INSTANCING
flat in vec4 v_instanceColor;
#endif
out vec4 o_color;
void main() {
#ifdef NO_MAIN_TEXTURE
  vec4 albedo = v_color * MATERIAL_COLOR;
#else
  vec4 albedo = v_color * MATERIAL_COLOR * texture(_MainTex, v_uv);
#endif
#if defined(FLAT_SHADED) && defined(NO_MAIN_TEXTURE)
  // The face's colour, lit, from its last corner (v_light* carry the albedo and the emission).
  vec3 color = gl_FrontFacing ? v_lightFront : v_lightBack;
#else
#ifdef FLAT_SHADED
  vec3 light = gl_FrontFacing ? v_lightFront : v_lightBack;
#else
  vec3 n = normalize(v_normal);
  vec3 light = FaceLight(gl_FrontFacing ? n : -n);
#endif
  vec3 color = albedo.rgb * light + _EmissionColor.rgb;
#endif
  o_color = vec4(ApplyFog(color, v_worldPos), albedo.a);
}
)";

const char* kUnlitFragment = R"(
in vec3 v_worldPos;
FACE in vec4 v_color;
in vec2 v_uv;
uniform vec4 _Color;
uniform sampler2D _MainTex;
#ifdef INSTANCING
flat in vec4 v_instanceColor;
#endif
out vec4 o_color;
void main() {
#ifdef NO_MAIN_TEXTURE
  vec4 c = v_color * MATERIAL_COLOR;
#else
  vec4 c = v_color * MATERIAL_COLOR * texture(_MainTex, v_uv);
#endif
#if defined(NO_FOG) && defined(SKY_FOG_SCENE)
  o_color = vec4(ApplySkyFogHere(c.rgb, v_worldPos), c.a);
#elif defined(NO_FOG)
  o_color = c;
#else
  o_color = vec4(ApplyFog(c.rgb, v_worldPos), c.a);
#endif
}
)";

// The corner's position doubles as the lookup direction, so the mesh has to surround the origin.
// mat3(u_view) drops the camera's translation, which keeps the sky centred on the viewer however
// far it moves. Taking w for z makes the depth after the divide exactly 1, the far plane, so the
// sky shows only under a depth comparison that lets equal depth pass where the buffer was cleared
// to 1.
const char* kSkyVertex = R"(
in vec3 a_position;
uniform mat4 u_view;
uniform mat4 u_proj;
out vec3 v_dir;
void main() {
  v_dir = a_position;
  vec4 clip = u_proj * vec4(mat3(u_view) * a_position, 1.0);
  gl_Position = clip.xyww;
}
)";

// Shared by the sky and the fade-to-sky fog, so that the fog meets the sky seamlessly.
const char* kSkySample = R"(
vec3 RotateAroundY(vec3 d, float degrees) {
  float a = radians(degrees);
  float s = sin(a), c = cos(a);
  return vec3(c * d.x - s * d.z, d.y, s * d.x + c * d.z);
}
vec3 SampleSky(samplerCube sky, vec3 dir, vec4 tint, float exposure, float rotation) {
  return texture(sky, RotateAroundY(normalize(dir), -rotation)).rgb * tint.rgb * 2.0 * exposure;
}
)";

// v_dir is not of unit length after blending; SampleSky normalises it. A tint of 0.5 with exposure
// 1 gives 0.5 * 2.0 * 1 = 1 and shows the cube map's colours unchanged. The lookup direction is
// turned by minus _Rotation, which turns the picture itself the other way. The tint's alpha has no
// effect.
const char* kSkyFragment = R"(
in vec3 v_dir;
uniform samplerCube _Tex;
uniform vec4 _Tint;
uniform float _Exposure;
uniform float _Rotation;
out vec4 o_color;
void main() {
  o_color = vec4(SampleSky(_Tex, v_dir, _Tint, _Exposure, _Rotation), 1.0);
}
)";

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

// Alpha is carried over with the colour. When source and target differ in size, the scaling is
// done by the texture's own filtering.
const char* kCopyFragment = R"(
in vec2 v_uv;
uniform sampler2D _MainTex;
out vec4 o_color;
void main() { o_color = texture(_MainTex, v_uv); }
)";

// All three channels are scaled by one factor, so a glow keeps its hue. With _Threshold 0.8 a
// pixel of brightness 1.0 keeps (1.0 - 0.8) / 1.0 = 0.2 of its colour, one of 0.8 keeps 0.025 /
// 0.8, about 0.03, and one of 0.7 or less keeps nothing. At 0.9 the knee's curve and the straight
// line both give 0.1, so they join without a step. The small constants keep a black pixel from
// dividing by zero.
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

// Blurs along _TexelDir only, so a blur in both directions takes one run for each axis. The
// offsets fall between texels on purpose: with bilinear filtering each outer fetch blends two
// neighbours, and five fetches cover nine texels. The weights add up to 1 (0.227027 + 2 *
// 0.3162162 + 2 * 0.0702702), which keeps the brightness; a changed weight has to be made up for
// in the others.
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

// _Intensity scales the glow before the shoulder is applied, so raising it brightens less and
// less. For a channel of 0.5 with a scaled glow of 0.45, the room is 0.9 * 0.5 = 0.45 and 0.45 *
// 0.45 / 0.9 = 0.225 is added, giving 0.725. A channel already at 1 has no room and stays as it
// is.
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

// A saturation of 1 keeps the colour, 0 leaves its grey, and more than 1 pushes the channels away
// from that grey. Pure red at 0.5 becomes about (0.61, 0.11, 0.11); at 2 its green and blue would
// fall to -0.21, which the max in Saturate holds at 0.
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

// The grain is one hash per screen pixel, so it moves only if _Seed changes between frames. At
// _GrainIntensity 1 it shifts a pixel by at most 0.15 either way. A scratch stands at a fixed
// share of the width and is cut into 24 pieces per screen height, of which the hash shows about
// three in four. The darkening towards the edges hangs on _GrainIntensity too: at a corner the dot
// product is 0.5, so 1 - 0.5 * 0.6 leaves 70% of the brightness.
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

// Texture and corner colour multiply, alpha included: a corner alpha of 0.5 halves the picture's
// opacity. A plain coloured area therefore needs a white texture bound.
const char* kUiFragment = R"(
in vec4 v_color;
in vec2 v_uv;
uniform sampler2D _MainTex;
out vec4 o_color;
void main() { o_color = texture(_MainTex, v_uv) * v_color; }
)";

// A Float travels in the first component, as in vec4(1, 0, 0, 0) for 1. Leaving the value out
// means zero.
ShaderProperty Prop(std::string name, Type type, vec4 value = vec4(0.0f)) {
  return {std::move(name), type, value};
}

// Sets up a full-screen pass that covers every pixel it is drawn over, whatever the depth buffer
// holds or the quad's winding, and leaves that depth as it was for later passes to read.
void RegisterScreen(const char* name, const char* fragment, std::vector<ShaderProperty> props,
                    const std::string& prefix = "") {
  ShaderDesc d;
  d.name = name;
  d.vertex = kScreenVertex;
  // The shared functions go first because GLSL needs a function declared above its use.
  d.fragment = prefix + fragment;
  d.properties = std::move(props);
  d.cull = CullMode::None;
  d.depthTest = false;
  d.depthWrite = false;
  Shader::Register(std::move(d));
}

}  // namespace

void RegisterBuiltInShaders() {
  const ShaderProperty color = Prop("_Color", Type::Color, vec4(1.0f));
  const ShaderProperty mainTex = Prop("_MainTex", Type::Texture);
  const ShaderProperty tiling = Prop("_MainTex_ST", Type::Vector, vec4(1, 1, 0, 0));
  {
    ShaderDesc d;
    d.name = "Lit";
    d.vertex =
        std::string(kFaceQualifier) + "#define LIT 1\n" + kFaceLight + kFogClarity + kMeshVertex;
    d.instancing = true;
    d.untexturedVariant = true;
    d.fogVariants = true;
    d.flatVariant = true;
    d.fragment =
        std::string(kFaceQualifier) + kFaceLight + kFogClarity + kFogFunctions + kLitFragment;
    d.properties = {color, mainTex, tiling, Prop("_EmissionColor", Type::Color, vec4(0, 0, 0, 1))};
    Shader::Register(d);
    d.name = "Lit/Transparent";
    d.blend = BlendMode::Alpha;
    d.depthWrite = false;
    d.queue = 3000;
    Shader::Register(d);
  }
  {
    ShaderDesc d;
    d.name = "Unlit";
    d.vertex = std::string(kFaceQualifier) + kFogClarity + kMeshVertex;
    d.instancing = true;
    d.untexturedVariant = true;
    d.fogVariants = true;
    d.flatVariant = true;
    d.fragment = std::string(kFaceQualifier) + kFogClarity + kFogFunctions + kUnlitFragment;
    d.properties = {color, mainTex, tiling};
    Shader::Register(d);
    // Sprites, 3D text and trails: alpha-blended, both sides, not in the scene's fog (only in the
    // fade into the sky, by their own distance).
    d.name = "Sprites/Default";
    d.fragment = "#define NO_FOG 1\n" + d.fragment;
    d.fogVariants = false;
    d.skyFogVariant = true;
    d.blend = BlendMode::Alpha;
    d.cull = CullMode::None;
    d.depthWrite = false;
    d.queue = 3000;
    Shader::Register(d);
    d.name = "Particles/Additive";
    d.blend = BlendMode::Additive;
    d.skyFogVariant = false;  // adds light: the sky's colour is no fade for it
    Shader::Register(d);
  }
  {
    ShaderDesc d;
    d.name = "Skybox/Cubemap";
    d.vertex = kSkyVertex;
    d.fragment = std::string(kSkySample) + kSkyFragment;
    d.properties = {
        Prop("_Tex", Type::Cubemap), Prop("_Tint", Type::Color, vec4(0.5f, 0.5f, 0.5f, 0.5f)),
        Prop("_Exposure", Type::Float, vec4(1, 0, 0, 0)), Prop("_Rotation", Type::Float)};
    d.cull = CullMode::None;
    d.depthWrite = false;
    d.queue = 1000;
    Shader::Register(d);
  }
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
  RegisterScreen("Hidden/Copy", kCopyFragment, {mainTex});
  RegisterScreen("Hidden/BloomPrefilter", kBloomPrefilter,
                 with({mainTex, Prop("_Threshold", Type::Float)}, skyFog), skyFogPrefix);
  RegisterScreen("Hidden/Blur", kBlurFragment, {mainTex});
  RegisterScreen("Hidden/BloomComposite", kBloomComposite,
                 {mainTex, Prop("_BloomTex", Type::Texture)}, kColorFunctions);
  RegisterScreen("Hidden/ColorCorrection", kSaturationFragment,
                 {mainTex, Prop("_Saturation", Type::Float, vec4(1, 0, 0, 0))}, kColorFunctions);
  RegisterScreen("Hidden/Composite", kCompositeFragment,
                 with({mainTex, Prop("_BloomTex", Type::Texture),
                       Prop("_Saturation", Type::Float, vec4(1, 0, 0, 0))},
                      skyFog),
                 kColorFunctions + skyFogPrefix);
  RegisterScreen("Hidden/NoiseAndScratches", kNoiseFragment, {mainTex});
  RegisterScreen("Hidden/FadeToSkybox", kFadeToSkyboxFragment, with({mainTex}, skyFog),
                 skyFogPrefix);
  RegisterScreen("Hidden/SkyFogImage", kSkyFogImageFragment, skyFog, skyFogPrefix);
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
