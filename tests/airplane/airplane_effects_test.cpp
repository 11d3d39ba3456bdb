#include <gtest/gtest.h>

#include "airplane/activate_on_take_off.h"
#include "airplane/airplane_user_control.h"
#include "airplane/fov_controller.h"
#include "airplane/propeller.h"
#include "airplane/saturation_controller.h"
#include "airplane/simple_propeller_animator.h"
#include "engine/components/color_correction_effect.h"
#include "engine/core/log.h"
#include "engine/physics/physics_test_fixture.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/services/settings_store.h"
#include "flight_events/take_off_publisher.h"
#include "flight_events/ui_events_publisher.h"
#include "game_state/access_settings.h"

namespace {

using namespace engine;

class AirplaneEffectsTest : public test::PhysicsTest {
 protected:
  Camera& MainCamera() {
    SceneObject& object = Create("Main Camera");
    // The tests hand no camera to the effects, so the tag is what marks this one as the main
    // camera.
    object.SetTag(Camera::kMainCameraTag);
    return object.AddComponent<Camera>();
  }

  // A weightless, drag-free plane with its pilot input placed disabled.
  Rigidbody& Airplane() {
    SceneObject& object = Create("Airplane");
    object.transform().SetPosition({0.0f, 50.0f, 0.0f});
    Rigidbody& body = object.AddComponent<Rigidbody>();
    body.SetUseGravity(false);
    object.AddComponent<BoxCollider>();
    object.AddComponent<AeroplaneController>();
    // The component has to exist because the field of view effect reports an error without it. It
    // is disabled so that it does not steer the plane, which leaves throttle and speed to the
    // test.
    object.AddComponent<AirplaneUserControl>().SetEnabled(false);
    return body;
  }
};

TEST_F(AirplaneEffectsTest, PropellerIdlesThenSpinsUpAndHandsOver) {
  SceneObject& prop = Create("Propeller");
  MeshRenderer& blades = prop.AddComponent<MeshRenderer>();
  SceneObject& disc = Create("PropellerDisc");
  Propeller* propeller = nullptr;
  {
    Scene::ConstructionScope scope(engine.scene());
    propeller = &prop.AddComponent<Propeller>();
    propeller->propRenderer = &blades;
    // Both references are set before the scope closes, so that they are in place when the
    // propeller starts to run.
    propeller->finalProp = &disc;
  }
  // Switched off by hand, so that the check below proves the propeller itself turns the blades on.
  blades.SetEnabled(false);
  Frames(30);  // 0.5 s of idling at 100 degrees per second
  EXPECT_TRUE(blades.enabled());
  EXPECT_FALSE(disc.activeSelf());
  EXPECT_EQ(propeller->state(), Propeller::State::Idling);
  EXPECT_FLOAT_EQ(propeller->speedCurrent, 100.0f);
  const vec3 turn = glm::eulerAngles(prop.transform().localRotation()) * kRadToDeg;
  // 0.5 s at 100 degrees per second is 50 degrees, in the negative direction about z. One frame is
  // about 1.7 degrees, so the tolerance allows for one frame more or less.
  EXPECT_NEAR(turn.z, -50.0f, 2.0f);

  UIEventsPublisher::OnPlayEvent.Raise();
  Frames(60 * 12);  // 12 s: still spinning up
  EXPECT_EQ(propeller->state(), Propeller::State::Starting);
  EXPECT_TRUE(blades.enabled());
  // The blades were still starting at 12 s, so the change to the disc falls within this 13th
  // second.
  Frames(60);
  EXPECT_EQ(propeller->state(), Propeller::State::FinalFlight);
  EXPECT_FALSE(blades.enabled());
  EXPECT_TRUE(disc.activeSelf());
  const quat still = prop.transform().localRotation();
  Frames(10);
  // After the change the hidden blades stop turning altogether, hence the exact comparison.
  EXPECT_EQ(prop.transform().localRotation(), still);
}

TEST_F(AirplaneEffectsTest, PlayBeforeTheFirstFrameStillSpinsUp) {
  // A level that plays on start raises the play event while the scene is being activated.
  Propeller& propeller = Create("Propeller").AddComponent<Propeller>();
  // No frame has run yet, so the propeller must already be listening once it is added, and its
  // first frame must not put it back to idling.
  UIEventsPublisher::OnPlayEvent.Raise();
  Frame();
  EXPECT_EQ(propeller.state(), Propeller::State::Starting);
  EXPECT_GT(propeller.speedCurrent, 100.0f);
}

TEST_F(AirplaneEffectsTest, SimplePropellerTurnsWithTheThrottle) {
  Rigidbody& body = Airplane();
  SceneObject& model = Create("PropModel", &body.transform());
  auto& animator = body.sceneObject().AddComponent<SimplePropellerAnimator>();
  animator.propellerModel = &model.transform();
  animator.maxRpm = 0.5f;
  Frames(10);
  EXPECT_EQ(model.transform().localRotation(), quat(1, 0, 0, 0));  // throttle 0

  auto* plane = body.sceneObject().GetComponent<AeroplaneController>();
  // No frame runs between these steps, so the model stays still while the throttle builds up. The
  // single frame that follows makes the whole turn.
  for (int i = 0; i < 50; ++i) plane->Move(0, 0, 0, 1, false);
  const float throttle = plane->Throttle();
  ASSERT_GT(throttle, 0.1f);
  Frame();
  // maxRpm x throttle x dt x 60 degrees about the model's y axis.
  const quat expected = glm::angleAxis(0.5f * throttle * kDegToRad, kUp);
  EXPECT_NEAR(glm::dot(model.transform().localRotation(), expected), 1.0f, 1e-6f);
}

TEST_F(AirplaneEffectsTest, FieldOfViewWidensWithTheSquareOfSpeed) {
  Camera& camera = MainCamera();
  camera.fieldOfView = 60.0f;
  Rigidbody& body = Airplane();
  Create("Effects").AddComponent<FOVController>();
  Steps(1);
  EXPECT_FLOAT_EQ(camera.fieldOfView, 60.0f);
  const float maxSpeed = body.sceneObject().GetComponent<AeroplaneController>()->MaxSpeed();
  struct Case {
    float speedFraction, fov;
  };
  // The expected value is 60 + 12 x fraction squared: 0.45 gives 60 + 12 x 0.2025 = 62.43, and 1.5
  // gives 60 + 27 = 87, so there is no limit at top speed. The base stays 60 from row to row and
  // does not build up.
  for (const Case& c : {Case{0.45f, 62.43f}, Case{1.0f, 72.0f}, Case{1.5f, 87.0f}}) {
    // The speed cap is applied in the controller's Move, which nothing calls here, so a speed
    // above the maximum stands.
    body.SetVelocity({0.0f, 0.0f, c.speedFraction * maxSpeed});
    Steps(1);
    EXPECT_NEAR(camera.fieldOfView, c.fov, 0.01f) << c.speedFraction;
  }
}

// With reduced motion the view keeps its field of view at every speed, and the grey start turns
// to colour in a quarter of a second instead of most of one.
TEST_F(AirplaneEffectsTest, ReducedMotionKeepsTheViewStillAndShortensTheColourFade) {
  SettingsStore store(":memory:");
  SettingsStore::SetCurrent(&store);
  AccessSettings::SetReducedMotion(true);
  Camera& camera = MainCamera();
  camera.fieldOfView = 60.0f;
  Rigidbody& body = Airplane();
  Create("Effects").AddComponent<FOVController>();
  Steps(1);
  const float maxSpeed = body.sceneObject().GetComponent<AeroplaneController>()->MaxSpeed();
  body.SetVelocity({0.0f, 0.0f, maxSpeed});
  Steps(2);
  EXPECT_FLOAT_EQ(camera.fieldOfView, 60.0f);

  auto& color = Create("Grade").AddComponent<ColorCorrectionEffect>();
  color.saturation = 0.25f;
  Create("Saturation").AddComponent<SaturationController>();
  Frame();
  TakeOffPublisher::OnTakeOffEvent.Raise();
  Frames(static_cast<int>((SaturationController::START_DELAY + 0.3f) * 60.0f), 1.0 / 60.0);
  EXPECT_FLOAT_EQ(color.saturation, 1.0f);
  SettingsStore::SetCurrent(nullptr);
}

TEST_F(AirplaneEffectsTest, FieldOfViewWithoutPilotInputLogsAndStays) {
  Camera& camera = MainCamera();
  LogCapture log;
  Create("Effects").AddComponent<FOVController>();
  Steps(3);
  EXPECT_TRUE(log.Contains(LogLevel::Error,
                           "AERIVO StartLevelSequence: an AeroplaneUserControl component is "
                           "missing in the scene"));
  EXPECT_FLOAT_EQ(camera.fieldOfView, 60.0f);
}

TEST_F(AirplaneEffectsTest, ObjectsSwitchOnAfterTakeOffDelay) {
  SceneObject& smoke = Create("Smoke");
  smoke.SetActive(false);
  ActivateOnTakeOff& activate = Create("Activator").AddComponent<ActivateOnTakeOff>();
  activate.delay = 1.0f;
  // The null entry checks that an unassigned slot does no harm.
  activate.objectsToActivate = {&smoke, nullptr};
  Frame();
  TakeOffPublisher::OnTakeOffEvent.Raise();
  // 54 frames are 0.9 s, just short of the delay; the 8 after them bring the total to about 1.03
  // s.
  Frames(54);
  EXPECT_FALSE(smoke.activeSelf());
  Frames(8);
  EXPECT_TRUE(smoke.activeSelf());
}

TEST_F(AirplaneEffectsTest, SaturationFadesInAfterTakeOffOnGameTime) {
  ColorCorrectionEffect& grade = MainCamera().sceneObject().AddComponent<ColorCorrectionEffect>();
  grade.saturation = 0.0f;
  Create("Saturation").AddComponent<SaturationController>();
  Frame();
  TakeOffPublisher::OnTakeOffEvent.Raise();
  // 29 frames are about 0.48 s, the last moment before the fade may begin.
  Frames(29);
  EXPECT_FLOAT_EQ(grade.saturation, 0.0f);  // waits 0.5 s
  Frames(26);                               // 0.42 s into the fade: halfway
  EXPECT_NEAR(grade.saturation, 0.5f, 0.05f);
  Time::SetTimeScale(0.0f);  // paused: the fade holds
  const float held = grade.saturation;
  Frames(60);
  EXPECT_FLOAT_EQ(grade.saturation, held);
  Time::SetTimeScale(1.0f);
  // Brings the game time since take-off to 95 frames, about 1.58 s. The fade was halfway after
  // 0.42 s, so it ends near 1.33 s.
  Frames(40);
  EXPECT_FLOAT_EQ(grade.saturation, 1.0f);

  // A later take-off finds full colour and just keeps it.
  TakeOffPublisher::OnTakeOffEvent.Raise();
  Frames(40);
  EXPECT_FLOAT_EQ(grade.saturation, 1.0f);
}

TEST_F(AirplaneEffectsTest, SaturationWithoutTheEffectDoesNotListen) {
  Create("Saturation").AddComponent<SaturationController>();
  Frame();
  // The event is static, so this also relies on the components of earlier tests having
  // unsubscribed when they were destroyed.
  EXPECT_FALSE(TakeOffPublisher::OnTakeOffEvent.HasSubscribers());
}

}  // namespace
