#include "scenes/gameplay_scene.h"

#include "engine/components/bloom_effect.h"
#include "engine/components/color_correction_effect.h"
#include "engine/components/noise_and_scratches_effect.h"
#include "engine/core/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "scenes/airplane_template.h"
#include "scenes/world_art.h"

namespace {

using namespace engine;

// Where the level starts: the platform's deck a little above the ground, runway along +z.
constexpr float kDeckX = 0.0f;
constexpr float kDeckZ = -120.0f;
// The flyable volume the level-bounds trigger covers.
constexpr vec3 kBoundsCentre{0.0f, 140.0f, 0.0f};
constexpr vec3 kBoundsSize{640.0f, 300.0f, 640.0f};

void BuildBounds(Scene& scene) {
  SceneObject& bounds = scene.CreateObject("LevelBounds");
  bounds.SetTag(art::kLevelBoundsTag);
  bounds.transform().SetPosition(kBoundsCentre);
  auto& volume = bounds.AddComponent<BoxCollider>();
  volume.SetSize(kBoundsSize);
  volume.SetTrigger(true);
}

SceneObject& BuildCamera(Scene& scene, const Transform& target) {
  SceneObject& cameraObject = scene.CreateObject("Main Camera");
  cameraObject.SetTag(Camera::kMainCameraTag);
  const vec3 behind = target.position() - target.forward() * 11.0f + vec3(0, 4.0f, 0);
  cameraObject.transform().SetPosition(behind);
  cameraObject.transform().LookAt(target.position() + target.forward() * 6.0f);
  Camera& camera = cameraObject.AddComponent<Camera>();
  camera.fieldOfView = 60.0f;
  camera.nearClipPlane = 0.3f;
  camera.farClipPlane = 1600.0f;
  auto& bloom = cameraObject.AddComponent<BloomEffect>();
  bloom.intensity = 0.3f;
  bloom.threshold = 0.85f;
  cameraObject.AddComponent<ColorCorrectionEffect>().saturation = 1.0f;
  cameraObject.AddComponent<NoiseAndScratchesEffect>().SetEnabled(false);
  return cameraObject;
}

}  // namespace

void BuildGameplayScene(Scene& scene) {
  const vec3 kDeck{kDeckX, art::FlightTerrainHeight(kDeckX, kDeckZ) + 1.6f, kDeckZ};
  art::SetUpCountrySky(scene, {0.18f, 0.42f, 0.82f, 1}, {0.72f, 0.84f, 0.95f, 1});
  art::BuildFlightTerrain(scene);
  art::BuildTakeOffPlatform(scene, kDeck);
  SceneObject& dressing = scene.CreateObject("Dressing");
  art::ScatterTrees(scene, 260, kDeck, 45.0f, &dressing.transform());
  const vec3 towns[] = {{-90, 0, 60}, {140, 0, -40}, {30, 0, 190}, {-180, 0, -150}};
  unsigned seed = 1;
  for (const vec3& t : towns) {
    art::BuildTown(scene, {t.x, art::FlightTerrainHeight(t.x, t.z) - 0.1f, t.z}, 7, seed++,
                   &dressing.transform());
  }
  BuildBounds(scene);
  SceneObject& plane = art::BuildAirplane(scene, kDeck + vec3(0, 0, -24), quat(1, 0, 0, 0));
  BuildCamera(scene, plane.transform());
}

void RegisterGameplayScene(Engine& engine) { engine.RegisterScene("Gameplay1", BuildGameplayScene); }
