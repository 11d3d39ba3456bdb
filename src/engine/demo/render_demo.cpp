/*
 * Builds a valley scene entirely from code, with meshes, materials and an animation clip made on
 * the spot. Two functions of position supply the terrain's heights and colours, and small helpers
 * assemble the mesh objects and the town. The builder resets the shared render settings before it
 * fills them in, then uses the sky's colours and sun direction for the fog, the camera background
 * and the light, so those must be set first. Once the scene runs, DemoCircler moves the plane and
 * the ring plays its clip.
 */
#include "engine/demo/render_demo.h"

#include <cmath>
#include <memory>
#include <vector>

#include "engine/components/bloom_effect.h"
#include "engine/components/color_correction_effect.h"
#include "engine/core/engine.h"
#include "engine/core/noise.h"
#include "engine/core/scene.h"
#include "engine/render/animation_player.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderers.h"
#include "engine/render/sky.h"
#include "engine/render/trail_renderer.h"

namespace {

using namespace engine;

// 72 samples per side make 71 cells, each about 6.8 units wide.
constexpr int kGrid = 72;
constexpr float kTerrainSize = 480.0f;
constexpr float kTerrainHeight = 70.0f;
// Centres the terrain on x, from -240 to 240, and runs it from z = -60 to 420.
const vec3 kTerrainOrigin{-kTerrainSize * 0.5f, -2.2f, -60.0f};

// Rolling hills on both sides of a flat valley that runs away from the camera along +z, with
// mountains at the far end.
float TerrainHeight01(float x, float z) {
  // The four amplitudes add up to 0.9375. Growing the frequency by 2.1 instead of 2 keeps the
  // octaves' noise grids from lining up.
  float n = 0.0f, amplitude = 0.5f, frequency = 1.0f / 90.0f;
  for (int octave = 0; octave < 4; ++octave) {
    n += amplitude * PerlinNoise(x * frequency + 11.3f, z * frequency + 4.1f);
    amplitude *= 0.5f;
    frequency *= 2.1f;
  }
  // The sides are flat within 16 units of the centre line and fully raised from 116 on. The
  // smoothstep below eases both ends: at x = 66, side is 0.5 and its share of the lift is 0.5. The
  // far mountains rise between z = 230 and z = 380, to at most 0.8.
  const float side = std::clamp((std::abs(x) - 16.0f) / 100.0f, 0.0f, 1.0f);
  const float far = std::clamp((z - 230.0f) / 150.0f, 0.0f, 1.0f);
  const float lift = std::max(side * side * (3.0f - 2.0f * side), far * 0.8f);
  // Where lift is 0 only the small terms remain: n = 0.5 gives 0.022, which is 1.54 units of the
  // 70, or about y = -0.66 once the origin's -2.2 is added.
  return std::clamp(0.012f + n * 0.02f + lift * (0.2f + n * 0.8f), 0.0f, 1.0f);
}

// The rock test comes first, so faces steeper than about 44 degrees stay bare even above the snow
// line at 62% of the height. Heights here are relative to the terrain's base, not world y.
Color TerrainColor(const vec3& centroid, const vec3& normal) {
  const float h = centroid.y / kTerrainHeight;
  const float wobble = PerlinNoise(centroid.x * 0.05f, centroid.z * 0.05f) - 0.5f;
  if (normal.y < 0.72f) return {0.47f + wobble * 0.1f, 0.42f, 0.36f, 1.0f};  // rock faces
  if (h > 0.62f) return {0.93f, 0.95f, 0.97f, 1.0f};                         // snow
  const float g = 0.58f + wobble * 0.22f - h * 0.35f;
  return {0.32f + wobble * 0.12f - h * 0.1f, g, 0.20f, 1.0f};
}

// The position is relative to the parent when there is one. Mesh and material are shared pointers,
// so callers can hand the same ones to many objects.
SceneObject& MeshObject(Scene& scene, const std::string& name, std::shared_ptr<Mesh> mesh,
                        std::shared_ptr<Material> material, const vec3& position,
                        Transform* parent = nullptr) {
  SceneObject& object = scene.CreateObject(name, parent);
  object.transform().SetLocalPosition(position);
  object.AddComponent<MeshFilter>().mesh = std::move(mesh);
  object.AddComponent<MeshRenderer>().SetSharedMaterial(std::move(material));
  return object;
}

// Flies a circle at a steady height, so that its trail draws a ring in the sky.
class DemoCircler : public Component {
 public:
  vec3 centre{0, 14, 40};
  float radius = 14.0f;
  float speed = 0.9f;  // radians per second

 protected:
  // The pose is computed from the clock, not accumulated, so the path does not depend on the frame
  // rate. One lap takes 2 pi / 0.9, about 7 seconds, and the height swings by 1.5 units either way
  // twice per lap.
  void OnFrame() override {
    const float a = Time::gameTime() * speed;
    const vec3 p =
        centre + vec3(std::cos(a) * radius, std::sin(a * 2.0f) * 1.5f, std::sin(a) * radius);
    // The direction of travel along the circle, with the vertical swing left out so that the nose
    // stays level.
    const vec3 ahead = vec3(-std::sin(a), 0.0f, std::cos(a));
    // The roll is multiplied on the right, so it banks the plane about its own forward axis after
    // it has been faced along the path.
    transform().SetPositionAndRotation(p, LookRotation(ahead) * EulerDegrees({0, 0, -25.0f}));
  }
};

void BuildTown(Scene& scene, const vec3& at) {
  const auto roof = Material::Lit({0.72f, 0.22f, 0.18f, 1});
  const auto wall = Material::Lit({0.93f, 0.88f, 0.78f, 1});
  const auto cone = Mesh::Cone(0.75f, 0.8f, 4);
  const auto box = Mesh::Box();
  const vec3 spots[] = {
      {0, 0, 0}, {3.2f, 0, 1.5f}, {-2.8f, 0, 2.4f}, {1.0f, 0, 4.2f}, {-1.4f, 0, -2.6f}};
  int i = 0;
  for (const vec3& s : spots) {
    // Heights cycle through 1.4, 1.9 and 2.4. The box is centred on its origin, so raising it by
    // half its height puts its base at the given spot.
    const float height = 1.4f + 0.5f * static_cast<float>(i % 3);
    SceneObject& house = MeshObject(scene, "House", box, wall, at + s + vec3(0, height * 0.5f, 0));
    house.transform().SetLocalScale({1.8f, height, 1.8f});
    house.transform().SetLocalEulerAngles({0, 20.0f * static_cast<float>(i), 0});
    // The roof inherits the house's scale: local y = 0.5 is the top of the walls, and dividing by
    // the height gives each roof the same world y scale of 0.9. The house's equal x and z scales
    // let the roof turn by 45 degrees without skewing.
    SceneObject& top = MeshObject(scene, "Roof", cone, roof, {0, 0.5f, 0}, &house.transform());
    top.transform().SetLocalScale({1.0f / 0.75f * 0.75f * 1.05f, 0.9f / height, 1.05f});
    top.transform().SetLocalEulerAngles({0, 45, 0});
    ++i;
  }
}

}  // namespace

void BuildRenderDemoScene(Scene& scene) {
  // These settings are static and outlive a scene, so values left by another one must be cleared
  // before any are set here.
  RenderSettings::ResetToDefaults();
  GradientSky sky;
  sky.zenith = {0.18f, 0.42f, 0.82f, 1};
  sky.horizon = {0.70f, 0.83f, 0.94f, 1};
  sky.sunDirection = {-0.55f, 0.50f, -0.45f};
  RenderSettings::skybox = sky.CreateMaterial();
  RenderSettings::fog = true;
  RenderSettings::fogMode = FogMode::ExponentialSquared;
  // By the usual exp(-(density * distance)^2), about 97% of an object's colour remains at 20 units
  // and about 7% at 192, roughly the distances of the two markers.
  RenderSettings::fogDensity = 0.0085f;
  // Fog in the horizon's colour lets distant terrain fade into the sky without a visible edge.
  RenderSettings::fogColor = sky.horizon;
  RenderSettings::ambientSkyColor = {0.52f, 0.60f, 0.72f, 1};
  RenderSettings::ambientGroundColor = {0.34f, 0.31f, 0.26f, 1};

  SceneObject& cameraObject = scene.CreateObject("Main Camera");
  cameraObject.SetTag(Camera::kMainCameraTag);
  cameraObject.transform().SetPositionAndRotation({0, 9, -22}, EulerDegrees({9, 0, 0}));
  Camera& camera = cameraObject.AddComponent<Camera>();
  camera.fieldOfView = 60.0f;
  camera.nearClipPlane = 0.3f;
  // The farthest terrain corner is about 500 units from the camera, so the whole valley fits
  // inside the clip range.
  camera.farClipPlane = 800.0f;
  camera.backgroundColor = sky.horizon;
  BloomEffect& bloom = cameraObject.AddComponent<BloomEffect>();
  bloom.intensity = 0.35f;
  bloom.threshold = 0.85f;
  cameraObject.AddComponent<ColorCorrectionEffect>().saturation = 1.0f;

  SceneObject& sun = scene.CreateObject("Sun");
  // sunDirection points towards the sun, while the light has to face the way its rays travel.
  sun.transform().SetRotation(LookRotation(-sky.sunDirection));
  sun.AddComponent<Light>().intensity = 1.05f;

  // One row per z, with x running along the row. Dividing by kGrid - 1 puts the last sample
  // exactly on the far edge: c = 71 gives x = 240. Samples are taken at world positions, so the
  // terrain must be placed at kTerrainOrigin for the valley to line up with the props.
  std::vector<float> heights(static_cast<size_t>(kGrid) * kGrid);
  for (int r = 0; r < kGrid; ++r) {
    for (int c = 0; c < kGrid; ++c) {
      const float x = kTerrainOrigin.x + kTerrainSize * static_cast<float>(c) / (kGrid - 1);
      const float z = kTerrainOrigin.z + kTerrainSize * static_cast<float>(r) / (kGrid - 1);
      heights[static_cast<size_t>(r) * kGrid + static_cast<size_t>(c)] = TerrainHeight01(x, z);
    }
  }
  MeshObject(scene, "Terrain",
             Mesh::HeightField(heights, kGrid, kGrid, {kTerrainSize, kTerrainHeight, kTerrainSize},
                               TerrainColor),
             Material::Lit(), kTerrainOrigin);

  // Trees along the valley: cones on trunks.
  const auto trunk = Mesh::Cylinder(0.18f, 1.2f, 6);
  const auto crown = Mesh::Cone(1.0f, 2.6f, 7);
  const auto bark = Material::Lit({0.45f, 0.30f, 0.18f, 1});
  const auto leaves = Material::Lit({0.20f, 0.50f, 0.22f, 1});
  // Trees alternate between left and right, 7.5 units apart along z from -8 to 179.5. Their
  // distance from the centre line starts at 9 and varies with the noise, which keeps them on the
  // flat floor.
  for (int i = 0; i < 26; ++i) {
    const float side = (i % 2 == 0) ? -1.0f : 1.0f;
    const float z = -8.0f + static_cast<float>(i) * 7.5f;
    const float x = side * (9.0f + 5.0f * PerlinNoise(static_cast<float>(i) * 0.7f, 2.0f));
    SceneObject& tree = MeshObject(scene, "Tree", trunk, bark, {x, 0.1f, z});
    tree.transform().SetLocalScale(
        vec3(1.0f + 0.4f * PerlinNoise(static_cast<float>(i) * 1.3f, 7.0f)));
    // As a child of the trunk, the crown takes on the tree's random-looking scale.
    MeshObject(scene, "Crown", crown, leaves, {0, 0.45f, 0}, &tree.transform());
  }

  BuildTown(scene, {-7.0f, -2.0f, 30.0f});

  // The two markers: the same orange box near the camera and far down the valley.
  const auto markerMaterial = Material::Lit({0.95f, 0.45f, 0.10f, 1});
  MeshObject(scene, "NearMarker", Mesh::Box({2.5f, 2.5f, 2.5f}), markerMaterial,
             {4.0f, 0.0f, -4.0f});
  SceneObject& far = MeshObject(scene, "FarMarker", Mesh::Box({2.5f, 2.5f, 2.5f}), markerMaterial,
                                {0.0f, 0.0f, 170.0f});
  // Grows the box to 20 units, so that it looks of similar size to the near one despite the
  // distance.
  far.transform().SetLocalScale(vec3(8.0f));

  // A pickup ring that spins on its animation clip, with a glowing ball in it.
  SceneObject& ring = MeshObject(scene, "PickupRing", Mesh::Torus(1.6f, 0.28f, 18, 6),
                                 Material::Lit({1.0f, 0.82f, 0.25f, 1}), {5.0f, 3.5f, 10.0f});
  ring.transform().SetLocalEulerAngles({90, 0, 0});
  auto glow = Material::Lit({1.0f, 0.9f, 0.5f, 1});
  glow->SetColor("_EmissionColor", {0.45f, 0.38f, 0.15f, 1});
  MeshObject(scene, "PickupCore", Mesh::Sphere(0.6f, 10, 6), glow, {0, 0, 0}, &ring.transform());
  auto spin = std::make_shared<AnimationClip>();
  spin->name = "Spin";
  spin->length = 3.0f;
  // The x curve holds the 90 degrees set above while y turns. The first and last keys describe the
  // same pose (0 and 360 degrees, height 3.5), so a repeat begins where the previous pass ended.
  spin->AddCurve("", AnimatedProperty::RotationX, {{{0.0f, 90.0f}, {3.0f, 90.0f}}});
  spin->AddCurve("", AnimatedProperty::RotationY, {{{0.0f, 0.0f}, {3.0f, 360.0f}}});
  spin->AddCurve("", AnimatedProperty::PositionY, {{{0.0f, 3.5f}, {1.5f, 4.2f}, {3.0f, 3.5f}}});
  ring.AddComponent<AnimationPlayer>().AddClip(spin);

  // A little plane flying circles, leaving a trail.
  SceneObject& plane = scene.CreateObject("DemoPlane");
  plane.AddComponent<DemoCircler>();
  const auto red = Material::Lit({0.85f, 0.15f, 0.12f, 1});
  const auto white = Material::Lit({0.95f, 0.95f, 0.95f, 1});
  // The turn about x lays the capsule's y axis along the plane's forward z. Only the parent object
  // is moved by DemoCircler; the parts follow it.
  MeshObject(scene, "Fuselage", Mesh::Capsule(0.35f, 2.6f, 8, 4), red, {0, 0, 0},
             &plane.transform())
      .transform()
      .SetLocalEulerAngles({90, 0, 0});
  MeshObject(scene, "Wing", Mesh::Box({3.6f, 0.08f, 0.7f}), white, {0, 0.05f, 0.2f},
             &plane.transform());
  MeshObject(scene, "Tail", Mesh::Box({1.3f, 0.06f, 0.4f}), white, {0, 0.1f, -1.1f},
             &plane.transform());
  SceneObject& trailObject = scene.CreateObject("Trail", &plane.transform());
  // Starts the trail just behind the tail, which sits at z = -1.1.
  trailObject.transform().SetLocalPosition({0, 0, -1.3f});
  TrailRenderer& trail = trailObject.AddComponent<TrailRenderer>();
  trail.time = 3.0f;
  trail.startWidth = 0.5f;
  trail.endWidth = 0.05f;
  trail.startColor = {1, 1, 1, 0.85f};
  trail.endColor = {1, 1, 1, 0};

  // A town label over the houses: 3D text on a sprite square.
  SceneObject& label = scene.CreateObject("TownLabel");
  label.transform().SetPosition({-7.0f, 6.0f, 30.0f});
  SceneObject& backing = scene.CreateObject("Backing", &label.transform());
  // The camera looks along +z, so a small positive offset puts the backing behind the text.
  backing.transform().SetLocalPosition({0, 0, 0.05f});
  SpriteRenderer& square = backing.AddComponent<SpriteRenderer>();
  square.color = {0.10f, 0.12f, 0.20f, 0.75f};
  square.size = {11.0f, 2.4f};
  TextMesh& text = label.AddComponent<TextMesh>();
  text.text = "Port Anselm";
  text.characterSize = 1.6f;
  text.fontSize = 64;
  text.color = {1.0f, 0.95f, 0.80f, 1};
  text.sortingOrder = 2;
}

void RegisterRenderDemoScene(Engine& engine) {
  engine.RegisterScene(kRenderDemoScene, BuildRenderDemoScene);
}
