// The engine's own shaders for the scene: meshes, sprites, particles and the sky. Bodies are in
// the common subset of GLSL 330 core and GLSL ES 300; gl::ShaderPrelude() supplies the version
// line (and precision on ES). The flat passes' shaders are in screen_shaders.cpp.
#include "engine/render/builtin_shaders.h"

namespace engine {

namespace {

using Type = ShaderProperty::Type;
using builtin_shaders::kSkySample;
using builtin_shaders::Prop;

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

}  // namespace

void builtin_shaders::RegisterSceneShaders() {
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
}

void RegisterBuiltInShaders() {
  builtin_shaders::RegisterSceneShaders();
  builtin_shaders::RegisterScreenShaders();
}

}  // namespace engine
