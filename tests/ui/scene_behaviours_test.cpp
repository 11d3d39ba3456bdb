/*
 * Puts single behaviours into a small scene, runs frames and checks the result: scene loading,
 * quitting, objects that survive a load, turning towards a target or camera, and steady rotation.
 * Directions are compared by the dot product of unit vectors, which is 1 only when both point the
 * same way.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/services/app_shell.h"
#include "support/engine_fixture.h"
#include "ui/dont_destroy_on_load.h"
#include "ui/exit_button.h"
#include "ui/load_scene_button.h"
#include "ui/look_at.h"
#include "ui/look_at_camera.h"
#include "ui/look_at_camera_2d.h"
#include "ui/rotate_transform_local.h"

namespace {

using namespace engine;

class SceneBehavioursTest : public test::EngineTest {
 protected:
  Camera& MainCamera(vec3 position) {
    SceneObject& object = Create("Main Camera");
    // No test hands the camera to a behaviour, which has to find it for itself; the tag marks it
    // as the main one.
    object.SetTag(Camera::kMainCameraTag);
    object.transform().SetPosition(position);
    return object.AddComponent<Camera>();
  }
};

TEST_F(SceneBehavioursTest, LoadSceneButtonLoadsByNameAtTheEndOfTheFrame) {
  engine.RegisterScene("MainMenu", [](Scene& scene) {
    scene.CreateObject("Map button").AddComponent<LoadSceneButton>().sceneName = "Map";
  });
  engine.RegisterScene("Map", [](Scene& scene) { scene.CreateObject("Map view"); });
  ASSERT_TRUE(engine.LoadSceneNow("MainMenu"));
  auto* button = engine.scene().FindFirst<LoadSceneButton>();
  ASSERT_NE(button, nullptr);
  // A click only asks for the load. The swap comes at the end of the frame and removes the old
  // scene's objects, so `button` must not be used after Frame().
  button->OnClick();
  EXPECT_EQ(engine.activeSceneName(), "MainMenu");
  Frame();
  EXPECT_EQ(engine.activeSceneName(), "Map");
  EXPECT_NE(engine.scene().FindObject("Map view"), nullptr);

  LoadSceneButton& broken = Create("Broken").AddComponent<LoadSceneButton>();
  broken.sceneName = "Nowhere";
  // An unregistered name leaves the current scene in place.
  broken.OnClick();
  Frame();
  EXPECT_EQ(engine.activeSceneName(), "Map");
}

TEST_F(SceneBehavioursTest, ExitButtonQuitsThroughTheShell) {
  RecordingShell shell;
  ApplicationShell::SetCurrent(&shell);
  Create("Exit").AddComponent<ExitButton>().Activate();
  // `shell` is a local, so the global pointer to it is cleared before it goes away.
  ApplicationShell::SetCurrent(nullptr);
  EXPECT_EQ(shell.quitCount, 1);
  EXPECT_TRUE(engine.quitRequested());
}

TEST_F(SceneBehavioursTest, MarkedObjectsSurviveSceneLoads) {
  engine.RegisterScene("Gameplay1", [](Scene& scene) {
    scene.CreateObject("Music").AddComponent<DontDestroyOnLoad>();
    scene.CreateObject("Plane");
  });
  engine.RegisterScene("Map", [](Scene&) {});
  ASSERT_TRUE(engine.LoadSceneNow("Gameplay1"));
  Frame();
  // Unlike LoadSceneNow(), this waits for the end of the frame.
  engine.LoadScene("Map");
  Frame();
  EXPECT_NE(engine.scene().FindObject("Music"), nullptr);
  EXPECT_EQ(engine.scene().FindObject("Plane"), nullptr);
}

TEST_F(SceneBehavioursTest, LookAtPointsTheForwardAxisAtTheTarget) {
  SceneObject& sign = Create("Sign");
  SceneObject& target = Create("Target");
  target.transform().SetPosition({10.0f, 5.0f, 10.0f});
  sign.AddComponent<LookAt>().target = &target.transform();
  Frame();
  EXPECT_NEAR(glm::dot(sign.transform().forward(), glm::normalize(vec3(10, 5, 10))), 1.0f, 1e-5f);

  MainCamera({0.0f, 0.0f, -20.0f});
  SceneObject& face = Create("Face");
  face.AddComponent<LookAtCamera>();
  Frame();
  EXPECT_NEAR(glm::dot(face.transform().forward(), vec3(0, 0, -1)), 1.0f, 1e-5f);
}

TEST_F(SceneBehavioursTest, BillboardStaysUprightWhateverTheCameraHeight) {
  Camera& camera = MainCamera({20.0f, 0.0f, 0.0f});
  SceneObject& billboard = Create("Billboard");
  billboard.AddComponent<LookAtCamera2D>();
  // Only the horizontal direction counts: at height 200 and distance 20 a plain look-at would tilt
  // by about 84 degrees.
  for (float height : {0.0f, 30.0f, -15.0f, 200.0f}) {
    camera.transform().SetPosition({20.0f, height, 0.0f});
    Frame();
    EXPECT_NEAR(billboard.transform().up().y, 1.0f, 1e-5f) << height;
    EXPECT_NEAR(glm::dot(billboard.transform().forward(), vec3(1, 0, 0)), 1.0f, 1e-5f) << height;
  }
}

TEST_F(SceneBehavioursTest, RotatorTurnsInGameTime) {
  SceneObject& windmill = Create("Windmill");
  windmill.AddComponent<RotateTransformLocal>().rotation = {0.0f, 90.0f, 0.0f};
  // 60 frames are one second: a quarter turn about the y axis, ending with forward on +x.
  Frames(60);
  EXPECT_NEAR(glm::dot(windmill.transform().forward(), vec3(1, 0, 0)), 1.0f, 1e-4f);
  Time::SetTimeScale(0.0f);
  // Another second at scale 0; a turn on real time would move forward off +x and bring the dot
  // product to 0.
  Frames(60);
  EXPECT_NEAR(glm::dot(windmill.transform().forward(), vec3(1, 0, 0)), 1.0f, 1e-4f);
}

}  // namespace
