#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/template.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/services/app_shell.h"
#include "engine/services/settings_store.h"
#include "game_state/game_model.h"
#include "map/map_visuals.h"
#include "map/marker.h"
#include "support/engine_fixture.h"

namespace test {

// A world map with points where the test puts them, a label template like the scene's, the
// camera rig, the arrow and the pilot's mark; the settings store in memory and a fixed clock.
class MapTest : public EngineTest {
 protected:
  MapTest() {
    engine::SettingsStore::SetCurrent(&store);
    shell.today = {2025, 3, 14};
    engine::ApplicationShell::SetCurrent(&shell);
    GameModel::NeedShowMap = true;
    GameModel::GameStarted = false;
    engine.RegisterScene("Gameplay1", [](engine::Scene& scene) { scene.CreateObject("Flight"); });
  }
  ~MapTest() override {
    engine.scene().DestroyAll();
    engine::ApplicationShell::SetCurrent(nullptr);
    engine::SettingsStore::SetCurrent(nullptr);
    GameModel::NeedShowMap = true;
    GameModel::GameStarted = false;
    GameModel::DateText.clear();
    GameModel::StoryText.clear();
  }

  static engine::Template MarkerTemplate() {
    return {"Marker", [](engine::Scene& scene) -> engine::SceneObject& {
              engine::SceneObject& root = scene.CreateObject("Marker");
              auto& marker = root.AddComponent<Marker>();
              marker.label = root.AddComponent<engine::TextMesh>();
              marker.bgSquare = scene.CreateObject("Square", &root.transform())
                                    .AddComponent<engine::SpriteRenderer>();
              return root;
            }};
  }

  // Builds the map view (inside a construction scope, as a scene builder does) over points at
  // `positions`; `start` false leaves it disabled so that a test can call its operations alone.
  MapVisuals& BuildMap(const std::vector<engine::vec3>& positions, bool start = true) {
    engine::Scene::ConstructionScope scope(engine.scene());
    engine::SceneObject& object = Create("MapVisuals");
    MapVisuals& map = object.AddComponent<MapVisuals>();
    map.SetEnabled(start);
    engine::SceneObject& points = Create("Points");
    for (size_t i = 0; i < positions.size(); ++i) {
      engine::SceneObject& point = Create("Point" + std::to_string(i), &points.transform());
      point.transform().SetPosition(positions[i]);
      map.points.emplace_back(point.transform());
    }
    map.markerPrefab = MarkerTemplate();
    map.mapPositionVisuals = Create("Bike");
    engine::SceneObject& pivot = Create("Pivot");
    map.cameraPivot = pivot.transform();
    engine::SceneObject& camera = Create("MapCamera", &pivot.transform());
    camera.transform().SetLocalPosition({0, 20, -10});
    map.mapCameraTransform = camera.transform();
    engine::SceneObject& zoom = Create("ZoomIn");
    zoom.transform().SetLocalPosition({0, 8, -4});
    map.cameraZoomInPos = zoom.transform();
    engine::SceneObject& zoom2 = Create("ZoomIn2");
    zoom2.transform().SetLocalPosition({0, 10, -5});
    map.cameraZoomInPos2 = zoom2.transform();
    map.circleArrow = Create("CircleArrow").transform();
    map.mapCameras = {Create("MapCameraA"), Create("MapCameraB")};
    return map;
  }

  int MarkerObjects() const { return static_cast<int>(engine::FindAll<Marker>(true).size()); }

  engine::SettingsStore store{":memory:"};
  engine::RecordingShell shell;
};

}  // namespace test
