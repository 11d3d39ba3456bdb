#include "scenes/map_scene.h"

#include <algorithm>
#include <memory>

#include "audio/game_sounds.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/template.h"
#include "engine/render/animation_player.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/services/settings_store.h"
#include "engine/ui/canvas_group.h"
#include "game_state/game_model.h"
#include "map/map_camera_random_rotate.h"
#include "map/map_intro_ui.h"
#include "map/map_skip.h"
#include "map/marker.h"
#include "scenes/map_art.h"
#include "scenes/ui_kit.h"
#include "scenes/world_art.h"
#include "ui/fader.h"
#include "world/terrain.h"

namespace {

using namespace engine;

// The map camera looks down at its pivot from the south, along this direction from the pivot.
// Its zoom positions lie on the same line, so the pivot stays in the middle of the picture.
const vec3 kViewDirection = glm::normalize(vec3(0.0f, 0.8f, -0.6f));
constexpr float kCameraPitch = 53.130102f;  // degrees down: the angle of kViewDirection
constexpr float kZoomOutDistance = 24.0f;
constexpr float kZoomInDistance = 14.0f;
// A little wider for the destination, so that the pilot's point stays in view.
constexpr float kZoomInDistance2 = 17.0f;

constexpr float kLabelHeight = 1.0f;
SpriteRenderer& AddSprite(Scene& scene, const std::string& name, Transform& parent,
                          const Color& color, vec2 size, float behind, int sortingOrder) {
  SceneObject& object = scene.CreateObject(name, &parent);
  object.transform().SetLocalPosition({0, 0, behind});
  SpriteRenderer& sprite = object.AddComponent<SpriteRenderer>();
  sprite.color = color;
  sprite.size = size;
  sprite.sortingOrder = sortingOrder;
  sprite.drawnOverPicture = true;  // with the label's text, sharp at any picture size
  return sprite;
}

// The label on a map point: the town's name in white on a dark plate, tilted to face the map
// camera, with the coloured square behind the plate that marks the pilot's point and the
// destination.
SceneObject& BuildMapLabel(Scene& scene) {
  SceneObject& root = scene.CreateObject("MapLabel");
  Marker& marker = root.AddComponent<Marker>();
  SceneObject& label = scene.CreateObject("Label", &root.transform());
  label.transform().SetLocalPosition({0, kLabelHeight, 0});
  label.transform().SetLocalEulerAngles({kCameraPitch, 0, 0});
  TextMesh& text = label.AddComponent<TextMesh>();
  text.characterSize = MapJourney::LABEL_CHARACTER_SIZE;
  text.fontSize = 48;
  text.color = {1, 1, 1, 1};
  // Over the finished picture at the window's full resolution: readable when the 3D map is
  // drawn smaller (the fast picture quality on a phone).
  text.drawnOverPicture = true;
  AddSprite(scene, "Plate", label.transform(), map_art::palette::kLabelPlate, {3.0f, 0.5f}, 0.02f,
            1);
  SpriteRenderer& square = AddSprite(scene, "Square", label.transform(),
                                     map_art::palette::kCurrentSquare, {3.2f, 0.7f}, 0.04f, 0);
  marker.label = &text;
  marker.bgSquare = &square;
  return root;
}

// Corner brackets over the picture, as in a camera's viewfinder.
SceneObject& BuildViewfinder(Scene& scene, Transform& canvas) {
  RectTransform& frame =
      ui_kit::MakeElement(scene, map_scene::kViewfinder, canvas, ui_kit::Fill(24.0f));
  constexpr float kArm = 54.0f, kThickness = 4.0f;
  const Color color{1, 1, 1, 0.75f};
  for (vec2 corner : {vec2(0, 0), vec2(1, 0), vec2(0, 1), vec2(1, 1)}) {
    ui_kit::AddImage(ui_kit::MakeElement(scene, "Across", frame.transform(),
                                         ui_kit::At(corner, {0, 0}, {kArm, kThickness})),
                     color);
    ui_kit::AddImage(ui_kit::MakeElement(scene, "Along", frame.transform(),
                                         ui_kit::At(corner, {0, 0}, {kThickness, kArm})),
                     color);
  }
  return frame.sceneObject();
}

// A band across the top or the bottom of the screen and the card with one line of text on it.
struct TextBand {
  SceneObject& band;
  Text& text;
};
TextBand BuildTextBand(Scene& scene, Transform& canvas, const char* bandName, const char* textName,
                       bool top) {
  const float edge = top ? 1.0f : 0.0f;
  RectTransform& band = ui_kit::MakeElement(scene, bandName, canvas,
                                            {{0, edge}, {1, edge}, {0, 0}, {0, 150}, {0.5f, edge}});
  ui_kit::AddImage(band, {0.03f, 0.07f, 0.16f, 0.62f});
  ui_kit::Panel card =
      ui_kit::MakePanel(scene, std::string(textName) + "Card", canvas,
                        ui_kit::At({0.5f, edge}, {0, top ? -22.0f : 22.0f}, {980, 106}),
                        ui_kit::colors::kCard, 14.0f);
  Text& text = ui_kit::MakeBody(scene, textName, card.content.transform(), "", ui_kit::Fill(),
                                ui_kit::colors::kInk, Text::Anchor::MiddleCenter);
  text.fontSize = 26.0f;
  return {band.sceneObject(), text};
}

std::shared_ptr<Mesh> EmptyMesh() {
  return std::make_shared<Mesh>();
}

// The propeller of the pilot's plane keeps turning while the map is up.
void SpinPropeller(Transform& model) {
  Transform* body = model.Find("Model");
  Transform* propeller = body != nullptr ? body->Find("Propeller") : nullptr;
  if (propeller == nullptr) return;
  auto spin = std::make_shared<AnimationClip>();
  spin->name = "Spin";
  spin->length = 0.15f;
  spin->AddCurve("", AnimatedProperty::RotationZ, {{{0.0f, 0.0f}, {0.15f, 360.0f}}});
  propeller->sceneObject().AddComponent<AnimationPlayer>().AddClip(spin);
}

}  // namespace

void BuildMapScene(Scene& scene) {
  using namespace map_scene;
  art::SetUpCountrySky(scene, {0.30f, 0.55f, 0.86f, 1}, {0.72f, 0.84f, 0.95f, 1});
  RenderSettings::fog = false;

  const std::vector<vec3> positions = world::MapPointPositions();
  SceneObject& world = scene.CreateObject("World");
  map_art::BuildMapTerrain(scene, &world.transform());
  SceneObject& forests = map_art::BuildMapForests(scene, positions, &world.transform());
  map_art::BuildMapTowns(scene, positions, &world.transform());
  SceneObject& compass = map_art::BuildCompass(
      scene, {-map_art::kContinentHalfWidth - 3.0f, 0.0f, -map_art::kContinentHalfDepth - 1.0f},
      &world.transform());
  compass.transform().Find("CompassGem")->sceneObject().AddComponent<MapCameraRandomRotate>();

  SceneObject& pointsRoot = scene.CreateObject(kPoints);
  std::vector<Ref<Transform>> points;
  for (size_t i = 0; i < positions.size(); ++i) {
    SceneObject& point = scene.CreateObject("Point " + std::to_string(i), &pointsRoot.transform());
    point.transform().SetPosition(positions[i]);
    points.emplace_back(&point.transform());
  }

  // The route drawn over the land; the journey fills in the meshes when the scene starts.
  SceneObject& flown =
      art::MeshObject(scene, kFlownRoute, EmptyMesh(), Material::Lit(), vec3(0.0f));
  SceneObject& leg = art::MeshObject(scene, kNextLeg, EmptyMesh(), Material::Lit(), vec3(0.0f));

  // The pilot's plane hovering over the current town.
  SceneObject& pilotMark = scene.CreateObject(kPilotMark);
  SceneObject& model = scene.CreateObject("PlaneModel", &pilotMark.transform());
  model.transform().SetLocalPosition({0, 2.5f, 0.6f});
  model.transform().SetLocalScale(vec3(0.3f));
  art::BuildAirplaneModel(scene, model.transform());
  SpinPropeller(model.transform());

  SceneObject& circleArrow = map_art::BuildCircleArrow(scene);

  // The camera rig: the pivot glides over the map, the camera zooms along its line of view.
  SceneObject& pivot = scene.CreateObject(kCameraPivot);
  SceneObject& cameraObject = scene.CreateObject(kMapCamera, &pivot.transform());
  cameraObject.SetTag(Camera::kMainCameraTag);
  cameraObject.transform().SetLocalPosition(kViewDirection * kZoomOutDistance);
  cameraObject.transform().SetLocalEulerAngles({kCameraPitch, 0, 0});
  Camera& camera = cameraObject.AddComponent<Camera>();
  camera.fieldOfView = 40.0f;
  camera.nearClipPlane = 0.3f;
  camera.farClipPlane = 400.0f;
  camera.backgroundColor = map_art::palette::kDeepSea;
  const auto zoomGoal = [&](const char* name, float distance) -> Transform& {
    SceneObject& goal = scene.CreateObject(name, &pivot.transform());
    goal.transform().SetLocalPosition(kViewDirection * distance);
    return goal.transform();
  };
  Transform& zoomIn = zoomGoal("ZoomIn", kZoomInDistance);
  Transform& zoomIn2 = zoomGoal("ZoomIn2", kZoomInDistance2);
  Transform& zoomOut = zoomGoal("ZoomOut", kZoomOutDistance);

  SceneObject& mapView = scene.CreateObject(kMapView);
  MapVisuals& visuals = mapView.AddComponent<MapVisuals>();
  visuals.points = points;
  visuals.markerPrefab = Template{"MapLabel", BuildMapLabel};
  visuals.mapPositionVisuals = &pilotMark;
  visuals.cameraPivot = &pivot.transform();
  visuals.mapCameraTransform = &cameraObject.transform();
  visuals.cameraZoomInPos = &zoomIn;
  visuals.cameraZoomInPos2 = &zoomIn2;
  visuals.cameraZoomOutPos = &zoomOut;
  visuals.circleArrow = &circleArrow.transform();
  visuals.allMapCameras = &pivot;
  visuals.mapCameras = {Ref<SceneObject>(&cameraObject)};
  visuals.bgHills = &forests;

  // The screen: the diary line and the date on cards in bands at the top and the bottom, and the
  // viewfinder's corners. Which text goes where, and which bands show, is drawn at start.
  Canvas& canvas = ui_kit::MakeCanvas(scene, "MapCanvas");
  // Everything on screen fades in together when the map comes up.
  RectTransform& screen = ui_kit::MakeElement(scene, kScreen, canvas.transform(), ui_kit::Fill());
  CanvasGroup& screenGroup = screen.sceneObject().AddComponent<CanvasGroup>();
  screenGroup.SetAlpha(0.0f);
  Transform& canvasTransform = screen.transform();
  TextBand top = BuildTextBand(scene, canvasTransform, kPanelTop, kTextTop, true);
  TextBand down = BuildTextBand(scene, canvasTransform, kPanelDown, kTextDown, false);
  SceneObject& viewfinder = BuildViewfinder(scene, canvasTransform);

  MapIntroUI& intro = scene.CreateObject(kMapIntro).AddComponent<MapIntroUI>();
  intro.textTop = &top.text;
  intro.textDown = &down.text;
  intro.mapVisuals = &visuals;
  intro.panelTop = &top.band;
  intro.panelDown = &down.band;
  intro.camera = &viewfinder;

  // The map's own tune (the menu's stops when the menu is left, the flight's starts at take-off).
  auto& music = scene.CreateObject("MapMusic").AddComponent<AudioSource>();
  music.clip = GameSounds::MapTheme();
  music.group = AudioGroup::Music;
  music.loop = true;
  music.SetVolume(0.45f);

  MapJourney& journey = scene.CreateObject(kJourney).AddComponent<MapJourney>();
  journey.mapVisuals = &visuals;
  journey.cameraPivot = &pivot.transform();
  journey.pilotMark = &pilotMark.transform();
  journey.flownRoute = flown.GetComponent<MeshFilter>();
  journey.nextLeg = leg.GetComponent<MeshFilter>();
  journey.mapMusic = &music;
  journey.screen = &screenGroup;
  journey.flownRouteMesh = map_art::FlownRouteMesh;
  journey.nextLegMesh = map_art::NextLegMesh;

  MapSkip& skip = scene.CreateObject("MapSkip").AddComponent<MapSkip>();
  skip.mapVisuals = &visuals;
  skip.screen = &screenGroup;
}

void RegisterMapScene(Engine& engine) {
  engine.RegisterScene(map_scene::kSceneName, BuildMapScene);
}
