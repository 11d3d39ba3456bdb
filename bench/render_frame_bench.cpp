// Frame time at 1280x720, offscreen, for 500 lit meshes with exponential fog, the generated sky
// and a post-process chain (bloom, then colour correction), beside a bare GL loop that draws
// the same vertex buffers with the same shader programs and the same post passes, with no
// engine around it: no scene, no components, no sorting, uniforms set from locations looked up
// once. Both end each frame with glFinish, so the GPU work is inside the figure. The ratio of
// the two at one sample per pixel is the renderer's overhead; the engine's run at 4 samples (the
// game's default) shows what the smooth edges cost.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/components/bloom_effect.h"
#include "engine/components/color_correction_effect.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_system.h"
#include "engine/render/renderers.h"
#include "engine/render/sky.h"

namespace {

using namespace engine;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
// Laid out below as 20 rows of 25, so the last row is full.
constexpr int kMeshes = 500;

// Meshes and materials are shared between instances, and BM_BareGL groups its draws by the
// identity of the material pointer.
struct Instance {
  std::shared_ptr<Mesh> mesh;
  std::shared_ptr<Material> material;
  mat4 model;
};

// The shared test scene: 500 shapes on a field in front of the camera, eight materials.
struct BenchScene {
  std::vector<Instance> instances;
  std::shared_ptr<Material> sky;
  vec3 cameraPosition{0, 12, -30};
  quat cameraRotation = EulerDegrees({12, 0, 0});

  BenchScene() {
    const std::shared_ptr<Mesh> shapes[] = {Mesh::Box(),
                                            Mesh::Sphere(0.6f, 12, 8),
                                            Mesh::Cylinder(0.4f, 1.6f, 10),
                                            Mesh::Cone(0.6f, 1.4f, 8),
                                            Mesh::Capsule(0.4f, 1.6f, 10, 4),
                                            Mesh::Torus(0.6f, 0.2f, 14, 6)};
    std::vector<std::shared_ptr<Material>> materials;
    for (int i = 0; i < 8; ++i) {
      // Red climbs from 0.3 to 0.86 and green falls from 0.8 to 0.31 over the eight, so the
      // colours differ and stay within 0 to 1.
      materials.push_back(Material::Lit(
          {0.3f + 0.08f * static_cast<float>(i), 0.8f - 0.07f * static_cast<float>(i), 0.4f, 1}));
    }
    for (int i = 0; i < kMeshes; ++i) {
      // Columns run from x = -36 to 36 and rows from z = 0 to 114. Instance 26, for example, is
      // column 1 of row 1, at x = -33 and z = 6.
      const float x = static_cast<float>(i % 25) * 3.0f - 36.0f;
      const float z = static_cast<float>(i / 25) * 6.0f;
      // Scale is applied first, then yaw, then translation. BM_EngineFrame takes this matrix apart
      // again and relies on the uniform factor 1.5, so a change of scale here must be made there
      // too.
      const mat4 model = glm::translate(mat4(1.0f), {x, 0.5f * static_cast<float>(i % 3), z}) *
                         glm::mat4_cast(EulerDegrees({0, static_cast<float>(i * 37 % 360), 0})) *
                         glm::scale(mat4(1.0f), vec3(1.5f));
      // Neighbours never share a material, and the pairing of shape and material repeats every 24
      // instances. Drawn in this order, each mesh would need a colour change.
      instances.push_back(
          {shapes[static_cast<size_t>(i) % 6], materials[static_cast<size_t>(i) % 8], model});
    }
    GradientSky gradient;
    sky = gradient.CreateMaterial();
  }
};

// Built on the first call, which comes after main has created the window, and then shared, so both
// benchmarks draw the very same mesh and material objects.
BenchScene& Shared() {
  static BenchScene scene;
  return scene;
}

// The settings are global, so they are reset first and nothing an earlier run changed carries
// over.
void SetUpRenderSettings() {
  RenderSettings::ResetToDefaults();
  RenderSettings::skybox = Shared().sky;
  RenderSettings::fog = true;
  RenderSettings::fogMode = FogMode::ExponentialSquared;
  RenderSettings::fogDensity = 0.01f;
  RenderSettings::fogColor = {0.7f, 0.8f, 0.9f, 1};
}

void BM_EngineFrame(benchmark::State& state) {
  SetUpRenderSettings();
  Engine engine;
  auto& renderer = engine.AddSystem(
      std::make_unique<RenderSystem>([] { return glm::ivec2(kWidth, kHeight); }, false));
  // Argument: samples per pixel. 1 draws what the bare loop draws; 4 is the game's default.
  renderer.quality = RenderQuality::High;  // the samples asked for, on any GL
  // The benchmark's argument, 1 or 4 as registered below.
  renderer.msaaSamples = static_cast<int>(state.range(0));
  {
    engine::Scene::ConstructionScope scope(engine.scene());
    SceneObject& cameraObject = engine.scene().CreateObject("Camera");
    cameraObject.transform().SetPositionAndRotation(Shared().cameraPosition,
                                                    Shared().cameraRotation);
    // The far plane, the saturation and the sun's direction are repeated as literals in BM_BareGL;
    // the two pictures match only while both sets agree.
    cameraObject.AddComponent<Camera>().farClipPlane = 400.0f;
    cameraObject.AddComponent<BloomEffect>();
    cameraObject.AddComponent<ColorCorrectionEffect>().saturation = 0.8f;
    engine.scene().CreateObject("Sun").AddComponent<Light>().transform().SetRotation(
        LookRotation({0.3f, -1.0f, 0.4f}));
    int i = 0;
    for (const Instance& instance : Shared().instances) {
      SceneObject& object = engine.scene().CreateObject("Shape" + std::to_string(i++));
      object.transform().SetLocalPosition(vec3(instance.model[3]));
      // The upper 3x3 part still holds the scale. Dividing by 1.5 leaves a pure rotation, which
      // quat_cast needs to give a unit quaternion.
      object.transform().SetLocalRotation(glm::quat_cast(mat3(instance.model) / 1.5f));
      object.transform().SetLocalScale(vec3(1.5f));
      object.AddComponent<MeshFilter>().mesh = instance.mesh;
      object.AddComponent<MeshRenderer>().SetSharedMaterial(instance.material);
    }
  }
  // Five untimed frames take the first-use costs, and glFinish drains their GPU work so that the
  // first timed frame does not pay for it.
  engine.RunFrames(5);
  glFinish();
  for (auto _ : state) {
    engine.Frame(1.0 / 60.0);
    glFinish();
  }
  state.counters["draws"] = renderer.drawCallsLastFrame();
  // kIsRate divides the iteration count by the elapsed time, which gives frames per second.
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Raw GL: a framebuffer with a colour and a depth texture.
struct Target {
  // A depth of 0 means the target was built without a depth texture.
  GLuint fbo = 0, color = 0, depth = 0;
  int w = 0, h = 0;
  Target(int width, int height, bool withDepth) : w(width), h(height) {
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glGenTextures(1, &color);
    glBindTexture(GL_TEXTURE_2D, color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The textures have one level only. GL's default minifying filter expects mipmaps and would
    // leave them incomplete, so a plain filter is set.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Clamping keeps samples taken past an edge, as a blur does, from wrapping round to the
    // opposite side.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    if (withDepth) {
      glGenTextures(1, &depth);
      glBindTexture(GL_TEXTURE_2D, depth);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, w, h, 0, GL_DEPTH_COMPONENT,
                   GL_UNSIGNED_INT, nullptr);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth, 0);
    }
  }
  // A Target owns its GL names and releases them here, so it is handed on by reference and must go
  // while the context is still current.
  ~Target() {
    glDeleteFramebuffers(1, &fbo);
    glDeleteTextures(1, &color);
    if (depth != 0) glDeleteTextures(1, &depth);
  }
  void Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    // The targets range from 1280x720 down to 320x180, so the viewport has to follow each bind or
    // a pass would fill the wrong area.
    glViewport(0, 0, w, h);
  }
};

// Draws meshes and sky into picture, shrinks the bright part through half to quarterA, blurs it
// there, composites it over picture into chainA, corrects colour into chainB and copies that to
// frame. Programs and meshes come from the engine, but the passes and their uniforms are issued
// here by hand.
void BM_BareGL(benchmark::State& state) {
  SetUpRenderSettings();
  BenchScene& scene = Shared();
  const auto lit = Shader::Find("Lit")->GetProgram({});
  const auto sky = Shader::Find("Skybox/Cubemap")->GetProgram({});
  const auto prefilter = Shader::Find("Hidden/BloomPrefilter")->GetProgram({});
  const auto blur = Shader::Find("Hidden/Blur")->GetProgram({});
  const auto copy = Shader::Find("Hidden/Copy")->GetProgram({});
  const auto composite = Shader::Find("Hidden/BloomComposite")->GetProgram({});
  const auto saturation = Shader::Find("Hidden/ColorCorrection")->GetProgram({});
  const auto skyCube = Mesh::Box(vec3(2.0f));
  GLuint skyTexture = scene.sky->GetTexture("_Tex")->glName();
  GLuint white = Texture::White()->glName();

  // Each pass reads one target and writes another, because sampling a texture while rendering into
  // it is undefined in GL. That is why there are two chain targets and two quarter-size ones.
  Target picture(kWidth, kHeight, true), chainA(kWidth, kHeight, false),
      chainB(kWidth, kHeight, false), frame(kWidth, kHeight, true);
  Target half(kWidth / 2, kHeight / 2, false), quarterA(kWidth / 4, kHeight / 4, false),
      quarterB(kWidth / 4, kHeight / 4, false);

  GLuint quadVao = 0, quadVbo = 0;
  // Four strip vertices of five floats each: a position, then texture coordinates. The position
  // feeds attribute 0 and the coordinates attribute 3, starting 12 bytes into each 20-byte vertex.
  const float quad[] = {0, 0, 0.1f, 0, 0, 1, 0, 0.1f, 1, 0, 0, 1, 0.1f, 0, 1, 1, 1, 0.1f, 1, 1};
  glGenVertexArrays(1, &quadVao);
  glGenBuffers(1, &quadVbo);
  glBindVertexArray(quadVao);
  glBindBuffer(GL_ARRAY_BUFFER, quadVbo);
  glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 5 * sizeof(float), nullptr);
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, 5 * sizeof(float),
                        reinterpret_cast<void*>(3 * sizeof(float)));
  // Maps the quad's 0 to 1 range onto clip space's -1 to 1, so it covers the whole viewport; its z
  // of 0.1 lies within the depth range.
  const mat4 ortho = glm::ortho(0.0f, 1.0f, 0.0f, 1.0f, -1.0f, 1.0f);

  const mat4 world =
      glm::translate(mat4(1.0f), scene.cameraPosition) * glm::mat4_cast(scene.cameraRotation);
  // The camera looks along +z while GL's view space looks along -z, so z is negated after the
  // inverse: a point 30 units ahead ends at -30. This mirroring also reverses triangle winding,
  // which frameOnce answers with glFrontFace(GL_CW).
  const mat4 view = glm::scale(mat4(1.0f), vec3(1, 1, -1)) * glm::inverse(world);
  // The cast makes the aspect 1.78; integer division would give 1.
  const mat4 proj =
      glm::perspective(60.0f * kDegToRad, static_cast<float>(kWidth) / kHeight, 0.3f, 400.0f);
  const mat4 viewProj = proj * view;
  const vec3 lightDir = glm::normalize(vec3(0.3f, -1.0f, 0.4f));
  // Drawn grouped by material, as the renderer does, so that both change colours equally often.
  std::vector<Instance> instances = scene.instances;
  // Compares pointer values, so the order of the groups is arbitrary but equal materials end up
  // adjacent. That cuts colour changes from 500 a frame to 8. The sort works on a copy and leaves
  // the shared scene's order alone.
  std::stable_sort(instances.begin(), instances.end(),
                   [](const Instance& a, const Instance& b) { return a.material < b.material; });
  // Filled after the sort, since frameOnce pairs normals[i] with instances[i]. The inverse
  // transpose keeps normals perpendicular to their surfaces under scaling.
  std::vector<mat3> normals;
  for (const auto& instance : instances)
    normals.push_back(glm::transpose(glm::inverse(mat3(instance.model))));

  // Draws source over the whole of destination. Callers set a pass's own uniforms beforehand with
  // that program in use; they are stored in the program, so the second glUseProgram does not lose
  // them. Depth test, culling and blending must already be off, and with the quad covering
  // everything no clear is needed.
  const auto screenPass = [&](const Shader::Program* program, GLuint source,
                              const Target& destination) {
    destination.Bind();
    glUseProgram(program->id);
    glUniformMatrix4fv(program->Location("u_viewProj"), 1, GL_FALSE, &ortho[0][0]);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, source);
    glUniform1i(program->Location("_MainTex"), 0);
    glBindVertexArray(quadVao);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  };

  const auto frameOnce = [&] {
    glFrontFace(GL_CW);
    picture.Bind();
    // Must come before glClear, which obeys the depth mask: the previous frame's sky pass left it
    // off, and the depth buffer would keep its old contents.
    glDepthMask(GL_TRUE);
    glClearColor(0.2f, 0.3f, 0.5f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glUseProgram(lit->id);
    glUniformMatrix4fv(lit->Location("u_viewProj"), 1, GL_FALSE, &viewProj[0][0]);
    glUniform3fv(lit->Location("u_cameraPos"), 1, &scene.cameraPosition[0]);
    glUniform3fv(lit->Location("u_lightDir"), 1, &lightDir[0]);
    glUniform3f(lit->Location("u_lightColor"), 1.0f, 0.96f, 0.88f);
    glUniform3f(lit->Location("u_ambientSky"), 0.55f, 0.6f, 0.7f);
    glUniform3f(lit->Location("u_ambientGround"), 0.3f, 0.28f, 0.25f);
    glUniform1i(lit->Location("u_fogMode"), 3);
    // Repeats the fog colour of SetUpRenderSettings, which reaches only the engine's own
    // rendering, so both have to change together.
    glUniform4f(lit->Location("u_fogColor"), 0.7f, 0.8f, 0.9f, 1);
    glUniform3f(lit->Location("u_fogParams"), 0.01f, 0, 300);
    glUniform4f(lit->Location("_MainTex_ST"), 1, 1, 0, 0);
    glUniform4f(lit->Location("_EmissionColor"), 0, 0, 0, 1);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, white);
    glUniform1i(lit->Location("_MainTex"), 0);
    const GLint model = lit->Location("u_model"), normal = lit->Location("u_normalMatrix"),
                color = lit->Location("_Color");
    // Null matches no material, so the first instance uploads its colour; after that an upload
    // happens only where the sorted list moves to the next material.
    const Material* bound = nullptr;
    for (size_t i = 0; i < instances.size(); ++i) {
      const Instance& instance = instances[i];
      if (instance.material.get() != bound) {
        bound = instance.material.get();
        const vec4 c = bound->color().ToVec4();
        glUniform4fv(color, 1, &c[0]);
      }
      glUniformMatrix4fv(model, 1, GL_FALSE, &instance.model[0][0]);
      glUniformMatrix3fv(normal, 1, GL_FALSE, &normals[i][0][0]);
      instance.mesh->Draw();
    }
    // The sky follows the meshes with the depth test still on, so pixels they cover can be
    // rejected. Depth writes are off, which leaves the meshes' depth as it was.
    glUseProgram(sky->id);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glUniformMatrix4fv(sky->Location("u_view"), 1, GL_FALSE, &view[0][0]);
    glUniformMatrix4fv(sky->Location("u_proj"), 1, GL_FALSE, &proj[0][0]);
    glUniform4f(sky->Location("_Tint"), 0.5f, 0.5f, 0.5f, 0.5f);
    glUniform1f(sky->Location("_Exposure"), 1.0f);
    glUniform1f(sky->Location("_Rotation"), 0.0f);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_CUBE_MAP, skyTexture);
    glUniform1i(sky->Location("_Tex"), 0);
    skyCube->Draw();

    // The post passes must not be depth tested: frame has a depth texture that is never cleared
    // here, so its contents could reject the quad.
    glDisable(GL_DEPTH_TEST);
    glUseProgram(prefilter->id);
    glUniform1f(prefilter->Location("_Threshold"), 0.8f);
    glUniform2f(prefilter->Location("_TexelSize"), 1.0f / kWidth, 1.0f / kHeight);
    screenPass(prefilter, picture.color, half);
    screenPass(copy, half.color, quarterA);
    for (int pass = 0; pass < 2; ++pass) {
      glUseProgram(blur->id);
      // One texel of the quarter-size target: 4/1280 is 1/320. Each round blurs across into
      // quarterB and then down into quarterA, so the result ends in quarterA.
      glUniform2f(blur->Location("_TexelDir"), 4.0f / kWidth, 0);
      screenPass(blur, quarterA.color, quarterB);
      glUniform2f(blur->Location("_TexelDir"), 0, 4.0f / kHeight);
      screenPass(blur, quarterB.color, quarterA);
    }
    glUseProgram(composite->id);
    glUniform1f(composite->Location("_Intensity"), 0.5f);
    // Unit 1, because screenPass binds its source to unit 0.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, quarterA.color);
    glUniform1i(composite->Location("_BloomTex"), 1);
    screenPass(composite, picture.color, chainA);
    glUseProgram(saturation->id);
    glUniform1f(saturation->Location("_Saturation"), 0.8f);
    screenPass(saturation, chainA.color, chainB);
    screenPass(copy, chainB.color, frame);
    glFinish();
  };

  for (int i = 0; i < 5; ++i) frameOnce();
  for (auto _ : state) frameOnce();
  // The ten are the sky, the prefilter, two copies, four blur passes, the composite and the colour
  // correction. Keep the figure in step with frameOnce.
  state.counters["draws"] = kMeshes + 10;
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  glDeleteVertexArrays(1, &quadVao);
  glDeleteBuffers(1, &quadVbo);
}

// Real time is measured because a thread waiting in glFinish may use little CPU time, and CPU time
// would then understate the frame.
BENCHMARK(BM_EngineFrame)
    ->Arg(1)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->UseRealTime();
BENCHMARK(BM_BareGL)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace

// Written out instead of BENCHMARK_MAIN because the benchmarks need a GL context, which the window
// must provide before they run.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  WindowOptions options;
  options.width = kWidth;
  options.height = kHeight;
  options.offscreen = true;
  // Otherwise waiting for the display's refresh could enter the measured time.
  options.vsync = false;
  auto window = Window::Create(options);
  if (!window) return 1;
  benchmark::RunSpecifiedBenchmarks();
  // The shared scene is a static and would outlive window, a local of main. Its meshes, materials
  // and sky are let go here, while the window still exists.
  Shared().instances.clear();
  Shared().sky.reset();
  benchmark::Shutdown();
  return 0;
}
