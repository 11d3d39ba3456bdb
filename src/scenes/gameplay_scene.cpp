#include "scenes/gameplay_scene.h"

#include "airplane/activate_on_take_off.h"
#include "airplane/airplane_user_control.h"
#include "airplane/engine_sound.h"
#include "airplane/fov_controller.h"
#include "airplane/propeller.h"
#include "airplane/saturation_controller.h"
#include "audio/game_sounds.h"
#include "audio/music_controller.h"
#include "audio/sfx_controller.h"
#include "engine/audio/audio_source.h"
#include "engine/components/bloom_effect.h"
#include "engine/components/color_correction_effect.h"
#include "engine/components/follow_camera_rig.h"
#include "engine/components/noise_and_scratches_effect.h"
#include "engine/core/engine.h"
#include "engine/core/template.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "flight_events/revive_permission_provider.h"
#include "fuel/fuel_controller.h"
#include "game_state/access_settings.h"
#include "level/aim_assist.h"
#include "level/first_flight_hints.h"
#include "level/game_progress_tracker.h"
#include "level/game_speed_controller.h"
#include "level/hit_notice.h"
#include "level/level_bounds_warning.h"
#include "level/level_complete_controller.h"
#include "level/level_fail_controller.h"
#include "level/pause_controller.h"
#include "level/start_level_controller.h"
#include "population/camera_fog_setting.h"
#include "population/create_pickups.h"
#include "population/fade_to_skybox.h"
#include "population/flock_templates.h"
#include "population/fog_color.h"
#include "population/obstacle_templates.h"
#include "population/obstacles_generator.h"
#include "population/pickup_marker.h"
#include "population/pickup_templates.h"
#include "population/sky_templates.h"
#include "population/skybox_manager.h"
#include "population/star_container.h"
#include "scenes/airplane_template.h"
#include "scenes/flight_hud.h"
#include "scenes/privacy_ui.h"
#include "scenes/ui_kit.h"
#include "scenes/world_art.h"
#include "world/terrain.h"

namespace {

using namespace engine;

// The obstacles fill a cube of this half-size around the world origin (the generator's cube does
// not follow the generator). The country is laid out around it: the plain lies below the cube,
// its floor kObstacleClearance above the ground, and the runway and its climb-out lie off the
// cube's side, so the obstacles hang in the air ahead of the plane and never in the ground or
// over the runway.
constexpr int kObstacleRadius = 150;
constexpr float kObstacleClearance = 20.0f;
// World height of the plain's level (the zero of FlightTerrainHeight).
constexpr float kPlain = -static_cast<float>(kObstacleRadius) - kObstacleClearance;
vec3 OnPlain(const vec3& p) {
  return p + vec3(0.0f, kPlain, 0.0f);
}
// Where the level starts: the platform's deck a little above the ground, runway along +z,
// its far end 70 units short of the obstacles' cube.
constexpr float kDeckX = 0.0f;
constexpr float kDeckZ = -250.0f;
// The flyable volume the level-bounds trigger covers, over the plain; it holds the obstacles'
// cube.
constexpr vec3 kBoundsCentre{0.0f, 160.0f, 0.0f};
constexpr vec3 kBoundsSize{640.0f, 340.0f, 640.0f};
// The camera pivot: close beside the plane behind the start menu, then back and up in flight.
constexpr vec3 kMenuPivot{-3.2f, 1.6f, -8.0f};
constexpr vec3 kFlightPivot{0.0f, 4.5f, -13.0f};
// The pickups are scattered in a flat box over the plain ahead of the runway, between 35 and 125
// above it: within a minute's flight of each other at cruise and never so high that a new player
// has to climb for long. The first copy of each kind the level asks for lies in a smaller box
// just past the runway's end (at z -220), low enough to fly into after a gentle climb, so that
// one of each is some seconds from the take-off.
constexpr float kPickupRadius = 140.0f;
constexpr float kPickupHeightRadius = 45.0f;
constexpr vec3 kPickupCentre{0.0f, 80.0f, 10.0f};
constexpr vec3 kFirstPickupCentre{0.0f, 42.0f, -110.0f};
constexpr vec3 kFirstPickupHalfSize{50.0f, 12.0f, 35.0f};

void BuildBounds(Scene& scene) {
  SceneObject& bounds = scene.CreateObject("LevelBounds");
  bounds.SetTag(art::kLevelBoundsTag);
  bounds.transform().SetPosition(OnPlain(kBoundsCentre));
  auto& volume = bounds.AddComponent<BoxCollider>();
  volume.SetSize(kBoundsSize);
  volume.SetTrigger(true);
}

// The follow rig, its "Pivot" and the main camera on it with the screen effects.
SceneObject& BuildCameraRig(Scene& scene, Transform& target) {
  SceneObject& rigObject = scene.CreateObject("CameraRig");
  rigObject.transform().SetPositionAndRotation(target.position(), target.rotation());
  auto& rig = rigObject.AddComponent<FollowCameraRig>();
  rig.target = target;
  rig.moveSpeed = 6.0f;
  rig.turnSpeed = 2.2f;
  rig.rollSpeed = 0.6f;
  rig.followTilt = true;
  // The rig follows every frame where the plane is drawn (between its physics steps), so that
  // the plane sits steady on screen and the world moves past smoothly at any frame rate.
  rig.updateInPhysicsStep = false;

  SceneObject& pivot = scene.CreateObject(StartLevelController::PIVOT, &rigObject.transform());
  pivot.transform().SetLocalPosition(kMenuPivot);

  SceneObject& cameraObject = scene.CreateObject("Main Camera", &pivot.transform());
  cameraObject.SetTag(Camera::kMainCameraTag);
  cameraObject.transform().SetLocalEulerAngles({12.0f, 0.0f, 0.0f});
  Camera& camera = cameraObject.AddComponent<Camera>();
  camera.fieldOfView = 60.0f;
  camera.nearClipPlane = 0.3f;
  camera.farClipPlane = 1600.0f;
  rig.collisionCamera = cameraObject.transform();
  cameraObject.AddComponent<CameraFogSetting>();
  cameraObject.AddComponent<FadeToSkybox>();
  auto& bloom = cameraObject.AddComponent<BloomEffect>();
  bloom.intensity = 0.3f;
  bloom.threshold = 0.85f;
  // The picture starts grey and comes to colour after take-off.
  cameraObject.AddComponent<ColorCorrectionEffect>().saturation = 0.25f;
  cameraObject.AddComponent<SaturationController>();
  cameraObject.AddComponent<FOVController>();
  cameraObject.AddComponent<NoiseAndScratchesEffect>().SetEnabled(false);
  return rigObject;
}

// The plane's propeller: the blades idle, spin up on Play and hand over to a blurred disc.
void SetUpPropeller(Scene& scene, SceneObject& plane) {
  Transform* propellerTransform = plane.transform().Find("Model/Propeller");
  if (propellerTransform == nullptr) return;
  SceneObject& propellerObject = propellerTransform->sceneObject();
  auto& disc = art::MeshObject(
      scene, "PropellerDisc", Mesh::Cylinder(1.05f, 0.02f, 18),
      [] {
        auto m = Material::Create("Lit/Transparent");
        m->SetColor({0.85f, 0.85f, 0.88f, 0.28f});
        return m;
      }(),
      {0, 0, 0.02f}, propellerTransform);
  disc.transform().SetLocalEulerAngles({90, 0, 0});
  disc.SetActive(false);
  auto& propeller = propellerObject.AddComponent<Propeller>();
  if (Transform* blades = propellerTransform->Find("Blades")) {
    propeller.propRenderer = blades->sceneObject().GetComponent<MeshRenderer>();
  }
  propeller.finalProp = disc;

  // The engine's voice, on a source of its own so that its pitch leaves the plane's other
  // sounds alone.
  SceneObject& voice = scene.CreateObject("EngineVoice", &plane.transform());
  auto& source = voice.AddComponent<AudioSource>();
  source.clip = GameSounds::EngineDrone();
  plane.AddComponent<EngineSound>().source = source;
}

// The music object: the menu theme from the start, the flight theme after take-off.
Template MusicTemplate() {
  return {"Music", [](Scene& scene) -> SceneObject& {
            SceneObject& music = scene.CreateObject(MusicController::OBJECT_NAME);
            auto& menu = music.AddComponent<AudioSource>();
            menu.clip = GameSounds::MenuTheme();
            menu.group = AudioGroup::Music;
            menu.loop = true;
            menu.SetVolume(0.55f);
            auto& flight = music.AddComponent<AudioSource>();
            // At the player's game speed, so that the flight's music keeps pace with it.
            flight.clip = GameSounds::GameplayTheme(AccessSettings::GameSpeedPercent());
            flight.group = AudioGroup::Music;
            flight.loop = true;
            flight.SetVolume(0.5f);
            auto& controller = music.AddComponent<MusicController>();
            controller.menu = menu;
            controller.gameplay = flight;
            return music;
          }};
}

void BuildSoundEffects(Scene& scene) {
  SceneObject& sfx = scene.CreateObject("SoundFX");
  auto& source = sfx.AddComponent<AudioSource>();
  auto& controller = sfx.AddComponent<SfxController>();
  controller.audioSource = source;
  controller.lowFuelSound = GameSounds::LowFuelWarning();
  controller.levelFailSound = GameSounds::EmptyTank();
  controller.userRevivedSound = GameSounds::Revive();
}

// Pickups, their markers over the towns, obstacles and bird flocks.
void BuildPopulation(Scene& scene) {
  SceneObject& spawnerObject = scene.CreateObject("Pickups");
  spawnerObject.transform().SetPosition(OnPlain(kPickupCentre));
  auto& spawner = spawnerObject.AddComponent<CreatePickups>();
  pickup_art::SetUpCreatePickups(spawner);
  spawner.radius = kPickupRadius;
  spawner.heightRadius = kPickupHeightRadius;
  spawner.firstCopyBox = CreatePickups::Box{OnPlain(kFirstPickupCentre), kFirstPickupHalfSize};

  // Markers low over the towns and the woods, where late pickups are worth the detour.
  SceneObject& markers = scene.CreateObject("PickupMarkers");
  const vec3 spots[] = {{-90, 0, 60},  {140, 0, -40}, {30, 0, 190},   {-180, 0, -150}, {60, 0, 40},
                        {-40, 0, -30}, {180, 0, 120}, {-150, 0, 150}, {100, 0, -180},  {0, 0, 100}};
  for (const vec3& s : spots) {
    SceneObject& marker = scene.CreateObject("StarContainer", &markers.transform());
    marker.transform().SetPosition({s.x, GameplayGroundHeight(s.x, s.z) + 22.0f, s.z});
    marker.AddComponent<StarContainer>().starPos = marker.transform();
  }

  SceneObject& obstacles = scene.CreateObject("Obstacles");
  auto& generator = obstacles.AddComponent<ObstaclesGenerator>();
  obstacle_art::SetUpObstaclesGenerator(generator);
  generator.Count = 45;
  generator.Radius = kObstacleRadius;

  const vec3 flocks[] = {{-60, 70, 20}, {90, 110, 80}, {20, 55, -60}};
  unsigned seed = 3;
  for (const vec3& at : flocks) {
    Spawn(flock_art::FlockTemplate(9, 12.0f, {}, seed), OnPlain(at),
          EulerDegrees({0, 40.0f * static_cast<float>(seed), 0}));
    ++seed;
  }
}

void BuildSky(Scene& scene) {
  SceneObject& sky = scene.CreateObject("Sky");
  sky_art::SetUpSkyboxManager(sky.AddComponent<SkyboxManager>());
  sky_art::SetUpFogColor(sky.AddComponent<FogColor>());
}

// The arrow at the screen's edge towards the nearest needed pickup, the ring round a far one in
// view and the distance to either, on the flight's information layer so that they show only
// while the flight's counter does.
void BuildPickupMarker(Scene& scene, const FlightHudRefs& hud) {
  SceneObject* canvas = scene.FindObject(flight_hud::kCanvas);
  Transform* info = canvas != nullptr ? canvas->transform().Find("FlightInfo") : nullptr;
  if (info == nullptr) return;
  SceneObject& layer = scene.CreateObject("PickupMarker", info);
  layer.AddComponent<RectTransform>().Place({0, 0}, {1, 1}, {0, 0}, {0, 0});
  SceneObject& arrowObject = scene.CreateObject("PickupMarkerArrow", &layer.transform());
  auto& arrow = arrowObject.AddComponent<RectTransform>();
  arrow.Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {72, 72});
  auto& picture = arrowObject.AddComponent<Image>();
  picture.sprite = pickup_art::MarkerPicture();
  picture.raycastTarget = false;
  arrowObject.SetActive(false);
  RectTransform& ring = ui_kit::MakeElement(scene, "PickupMarkerRing", layer.transform(),
                                            ui_kit::Centered({0, 0}, {64, 64}));
  Image& ringPicture = ui_kit::AddImage(ring, {1, 1, 1, 1}, pickup_art::RingPicture());
  ringPicture.raycastTarget = false;
  ring.sceneObject().SetActive(false);
  RectTransform& label = ui_kit::MakeElement(scene, "PickupMarkerDistance", layer.transform(),
                                             ui_kit::Centered({0, 0}, {120, 32}));
  Text& distance = label.sceneObject().AddComponent<Text>();
  distance.fontSize = 24.0f;
  distance.bold = true;
  distance.alignment = Text::Anchor::MiddleCenter;
  label.sceneObject().SetActive(false);
  auto& marker = layer.AddComponent<PickupMarker>();
  marker.arrow = arrow;
  marker.image = picture;
  marker.ring = ring;
  marker.ringImage = ringPicture;
  marker.distance = distance;
  marker.kindColors = hud.pickupColors;
}

// The warning near the edge of the area, and the veil the reset fades through, on the flight's
// information layer.
void BuildBoundsWarning(Scene& scene) {
  SceneObject* canvas = scene.FindObject(flight_hud::kCanvas);
  Transform* info = canvas != nullptr ? canvas->transform().Find("FlightInfo") : nullptr;
  if (info == nullptr) return;
  RectTransform& veil = ui_kit::MakeElement(scene, "ResetVeil", *info, ui_kit::Fill());
  Image& veilImage = ui_kit::AddImage(veil, {0.86f, 0.91f, 0.96f, 0.0f});
  veilImage.raycastTarget = false;
  veil.sceneObject().SetActive(false);

  const ui_kit::Panel card = ui_kit::MakePanel(scene, "BoundsWarning", *info,
                                               ui_kit::At({0.5f, 1}, {0, -128}, {420, 136}));
  auto& group = card.rect.sceneObject().AddComponent<CanvasGroup>();
  group.blocksRaycasts = false;
  Transform& c = card.content.transform();
  ui_kit::MakeTitle(scene, "BoundsWarningTitle", c, LevelBoundsWarning::TURN_BACK,
                    ui_kit::At({0.5f, 1}, {0, 0}, {380, 48}), ui_kit::colors::kDanger);
  Text& hint = ui_kit::MakeBody(scene, "BoundsWarningHint", c, "",
                                ui_kit::At({0.5f, 1}, {0, -50}, {380, 34}), ui_kit::colors::kInk);
  hint.alignment = Text::Anchor::MiddleCenter;
  hint.fontSize = 26.0f;
  card.rect.sceneObject().SetActive(false);

  auto& warning =
      scene.CreateObject("BoundsWarningController", info).AddComponent<LevelBoundsWarning>();
  warning.card = group;
  warning.hint = hint;
  warning.veil = veilImage;
}

// The notice of a hit, high in the middle of the flight's information layer.
void BuildHitNotice(Scene& scene) {
  SceneObject* canvas = scene.FindObject(flight_hud::kCanvas);
  Transform* info = canvas != nullptr ? canvas->transform().Find("FlightInfo") : nullptr;
  if (info == nullptr) return;
  const ui_kit::Panel card =
      ui_kit::MakePanel(scene, "HitNotice", *info, ui_kit::At({0.5f, 1}, {0, -280}, {220, 64}),
                        {0.08f, 0.12f, 0.22f, 0.78f}, 8.0f);
  card.face.raycastTarget = false;
  auto& group = card.rect.sceneObject().AddComponent<CanvasGroup>();
  group.blocksRaycasts = false;
  ui_kit::MakeTitle(scene, "HitNoticeText", card.content.transform(), HitNotice::TEXT,
                    ui_kit::Fill(), ui_kit::colors::kLight)
      .fontSize = ui_kit::kHeadingSize;
  card.rect.sceneObject().SetActive(false);
  scene.CreateObject("HitNoticeController", info).AddComponent<HitNotice>().notice = group;
}

// The first flight's hints, on a dark card low in the middle of the flight's information layer,
// above the joystick's usual place and clear of the pointer's bottom edge.
void BuildFirstFlightHints(Scene& scene, SceneObject& level) {
  SceneObject* canvas = scene.FindObject(flight_hud::kCanvas);
  Transform* info = canvas != nullptr ? canvas->transform().Find("FlightInfo") : nullptr;
  if (info == nullptr) return;
  const ui_kit::Panel card =
      ui_kit::MakePanel(scene, "FirstFlightHint", *info, ui_kit::At({0.5f, 0}, {0, 120}, {800, 72}),
                        {0.08f, 0.12f, 0.22f, 0.78f}, 12.0f);
  card.face.raycastTarget = false;
  Text& words = ui_kit::MakeBody(scene, "FirstFlightHintText", card.content.transform(), "",
                                 ui_kit::Fill(), ui_kit::colors::kLight);
  words.alignment = Text::Anchor::MiddleCenter;
  words.fontSize = 28.0f;
  words.bold = true;
  card.rect.sceneObject().SetActive(false);
  auto& hints = level.AddComponent<FirstFlightHints>();
  hints.hint = card.rect.sceneObject();
  hints.text = words;
}

}  // namespace

float GameplayGroundHeight(float x, float z) {
  return kPlain + world::FlightTerrainHeight(x, z);
}

void BuildGameplayScene(Scene& scene) {
  // The level start controller goes first: it prepares the level's quotas and marker list when
  // first activated, before anything else of the scene reads or fills them.
  SceneObject& level = scene.CreateObject("Level");
  auto& start = level.AddComponent<StartLevelController>();
  start.cameraPivotFinalPosition = kFlightPivot;
  start.musicPrefab = MusicTemplate();
  level.AddComponent<GameSpeedController>();

  art::SetUpCountrySky(scene, {0.18f, 0.42f, 0.82f, 1}, {0.72f, 0.84f, 0.95f, 1});
  BuildSky(scene);
  Transform& terrain = art::BuildFlightTerrain(scene).transform();
  terrain.SetPosition(OnPlain(terrain.position()));
  const vec3 deck{kDeckX, GameplayGroundHeight(kDeckX, kDeckZ) + 1.6f, kDeckZ};
  art::BuildTakeOffPlatform(scene, deck);
  // The trees are placed on the terrain's own heights, below their lowered parent.
  SceneObject& dressing = scene.CreateObject("Dressing");
  dressing.transform().SetPosition(OnPlain(vec3(0.0f)));
  art::ScatterTrees(scene, 260, deck, 45.0f, &dressing.transform());
  const vec3 towns[] = {{-90, 0, 60}, {140, 0, -40}, {30, 0, 190}, {-180, 0, -150}};
  unsigned seed = 1;
  for (const vec3& t : towns) {
    art::BuildTown(scene, {t.x, GameplayGroundHeight(t.x, t.z) - 0.1f, t.z}, 7, seed++,
                   &dressing.transform());
  }
  BuildBounds(scene);

  SceneObject& plane = art::BuildAirplane(scene, deck + vec3(0, 0, -24), quat(1, 0, 0, 0));
  // The player gets the stick when the start sequence hands it over.
  plane.AddComponent<AirplaneUserControl>().SetEnabled(false);
  auto& assist = plane.AddComponent<AimAssist>();
  assist.collectRadius = pickup_art::TRIGGER_RADIUS;
  SetUpPropeller(scene, plane);
  // The trails come on half a second after every take-off. A crash or leaving the level's area
  // switches their container off; the take-off from the platform that follows the reset switches
  // it on again.
  if (Transform* trails = plane.transform().Find("Trails")) {
    auto& activate = plane.AddComponent<ActivateOnTakeOff>();
    activate.delay = 0.5f;
    activate.objectsToActivate.emplace_back(trails->sceneObject());
    trails->sceneObject().SetActive(false);
  }
  BuildCameraRig(scene, plane.transform());

  // The level's rules: fuel, the quota count and the level's end, failure, revive and pause.
  auto& fuel = level.AddComponent<FuelController>();
  fuel.consumptionRate = 1.5f;  // a full tank lasts a little over a minute; pickups add a quarter
  level.AddComponent<GameProgressTracker>();
  level.AddComponent<LevelCompleteController>();
  level.AddComponent<LevelFailController>();
  level.AddComponent<RevivePermissionProvider>();
  auto& pause = level.AddComponent<PauseController>();
  pause.SetEnabled(false);  // the start sequence switches it on
  BuildSoundEffects(scene);
  BuildPopulation(scene);

  // The interstitial ads and the privacy policy, as in the menu: the ads object stays switched
  // off until the policy has been accepted, and a flight opened before that shows the policy.
  BuildPrivacyUi(scene);

  FlightHudRefs hud;
  hud.pauseController = &pause;
  hud.levelFailController = level.GetComponent<LevelFailController>();
  hud.revivePermissionProvider = level.GetComponent<RevivePermissionProvider>();
  hud.progressTracker = level.GetComponent<GameProgressTracker>();
  for (int kind = 0; kind < 3; ++kind) {
    hud.pickupIcons[static_cast<size_t>(kind)] = pickup_art::KindPicture(kind);
    hud.pickupColors[static_cast<size_t>(kind)] = pickup_art::KindColor(kind);
  }
  hud.fuelIcon = pickup_art::FuelPicture();
  BuildFlightHud(scene, hud);
  BuildPickupMarker(scene, hud);
  BuildBoundsWarning(scene);
  BuildHitNotice(scene);
  BuildFirstFlightHints(scene, level);
}

void RegisterGameplayScene(Engine& engine) {
  engine.RegisterScene("Gameplay1", BuildGameplayScene);
}
