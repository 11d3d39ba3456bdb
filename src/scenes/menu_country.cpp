#include "scenes/menu_country.h"

#include <cmath>

#include "engine/components/bloom_effect.h"
#include "engine/components/color_correction_effect.h"
#include "engine/render/camera.h"
#include "scenes/world_art.h"
#include "ui/menu_flyby.h"
#include "ui/rotate_transform_local.h"
#include "world/terrain.h"

namespace {

using namespace engine;

// The camera stands on a low rise, looking across the plain towards the towns; the plane loops
// in front of it, close enough to be seen clearly.
constexpr vec3 kCameraPosition{-150.0f, 26.0f, -190.0f};  // y: above the ground there
constexpr vec3 kCameraAim{20.0f, 8.0f, -40.0f};
constexpr float kFlybyDistance = 60.0f;

}  // namespace

void BuildMenuCountry(Scene& scene, bool withPlane) {
  art::SetUpCountrySky(scene, {0.20f, 0.46f, 0.86f, 1}, {0.76f, 0.87f, 0.96f, 1});
  art::BuildFlightTerrain(scene);
  SceneObject& dressing = scene.CreateObject("Dressing");
  art::ScatterTrees(scene, 220, {0, 0, -250}, 30.0f, &dressing.transform());
  const vec3 towns[] = {{-60, 0, -150}, {80, 0, -90}, {-10, 0, 40}, {150, 0, 120}};
  unsigned seed = 7;
  for (const vec3& t : towns) {
    art::BuildTown(scene, {t.x, world::FlightTerrainHeight(t.x, t.z) - 0.1f, t.z}, 8, seed++,
                   &dressing.transform());
  }

  SceneObject& cameraObject = scene.CreateObject("Main Camera");
  cameraObject.SetTag(Camera::kMainCameraTag);
  const vec3 eye{
      kCameraPosition.x,
      world::FlightTerrainHeight(kCameraPosition.x, kCameraPosition.z) + kCameraPosition.y,
      kCameraPosition.z};
  cameraObject.transform().SetPositionAndRotation(eye, LookRotation(kCameraAim - eye));
  Camera& camera = cameraObject.AddComponent<Camera>();
  camera.fieldOfView = 55.0f;
  camera.nearClipPlane = 0.5f;
  camera.farClipPlane = 1600.0f;
  camera.backgroundColor = {0.76f, 0.87f, 0.96f, 1};
  auto& bloom = cameraObject.AddComponent<BloomEffect>();
  bloom.intensity = 0.3f;
  bloom.threshold = 0.85f;
  cameraObject.AddComponent<ColorCorrectionEffect>().saturation = 1.05f;

  if (!withPlane) return;
  SceneObject& plane = scene.CreateObject(kMenuFlybyName);
  auto& flyby = plane.AddComponent<MenuFlyby>();
  const vec3 view = SafeNormalize(kCameraAim - eye);
  flyby.centre = eye + view * kFlybyDistance + vec3(0.0f, -3.0f, 0.0f);
  flyby.heading = std::atan2(view.x, view.z);
  art::BuildAirplaneModel(scene, plane.transform());
  if (Transform* model = plane.transform().Find("Model")) {
    if (Transform* propeller = model->Find("Propeller")) {
      propeller->sceneObject().AddComponent<RotateTransformLocal>().rotation = {0, 0, 1400.0f};
    }
  }
}
