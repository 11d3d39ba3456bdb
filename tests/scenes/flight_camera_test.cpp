// The follow camera of the real flight scene over scripted flights that used to put it into the
// world: a steep pull-up at lift-off (the camera swung under the deck) and a long run low over
// the ground. Every frame the lens must be clear of every solid collider and above the ground.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "airplane/steering_prefs.h"
#include "engine/audio/audio_system.h"
#include "engine/components/follow_camera_rig.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/input/input_system.h"
#include "engine/input/virtual_input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/services/settings_store.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "flight_events/ui_events_publisher.h"
#include "game_state/tags.h"
#include "level/game_progress_tracker.h"
#include "level/pause_controller.h"
#include "privacy/privacy_policy.h"
#include "scenes/gameplay_scene.h"
#include "scenes/scene_catalog.h"
#include "support/engine_fixture.h"

namespace {

using namespace engine;

// What the renderer would draw each frame: the plane where it is drawn and the main camera, read
// at the drawing step (after every script has run and the bodies show their drawn poses).
class DrawnPoses : public EngineSystem {
 public:
  DrawnPoses(const Transform& plane, const Camera& camera) : _plane(plane), _camera(camera) {}
  void Render() override {
    plane.push_back(_plane.position());
    lens.push_back(_camera.transform().position());
    // The plane's place in the picture: where it is in the camera's view space.
    inView.push_back(vec3(_camera.viewMatrix() * vec4(_plane.position(), 1.0f)));
  }
  void Clear() {
    plane.clear();
    lens.clear();
    inView.clear();
  }
  std::vector<vec3> plane, lens, inView;

 private:
  const Transform& _plane;
  const Camera& _camera;
};

class FlightCameraTest : public test::EngineTest {
 protected:
  void SetUp() override {
    SettingsStore::SetCurrent(&store);
    // These flights follow the stick alone: the aim assist would steer them into a pickup.
    SteeringPrefs::SetAimAssist(false);
    PrivacyPolicy::SetAgreedStartPolicy(1);  // a returning player: no policy over the flight
    VirtualInput::Reset();
    engine.AddSystem(std::make_unique<InputSystem>(
        InputSystem::Options{.openDevices = false, .desktopBindings = false}));
    engine.AddSystem(std::make_unique<UiSystem>());
    engine.AddSystem(std::make_unique<PhysicsWorld>());
    AudioSystem::Options audio;
    audio.openDevice = false;
    engine.AddSystem(std::make_unique<AudioSystem>(audio));
    RegisterScenes(engine);
    ASSERT_TRUE(engine.LoadSceneNow("Gameplay1"));
    for (const auto& object : CurrentScene().objects()) {
      if (object->CompareTag(Tags::Player)) plane = object.get();
    }
    ASSERT_NE(plane, nullptr);
    camera = FindFirst<Camera>();
    ASSERT_NE(camera, nullptr);
    Frames(30);
    Create("Play").AddComponent<UIEventsPublisher>().PublishPlay();
    ASSERT_EQ(Time::timeScale(), 1.0f) << "the flight runs";
  }
  void TearDown() override {
    EngineTest::TearDown();
    VirtualInput::Reset();
    Time::SetTimeScale(1.0f);
    SettingsStore::SetCurrent(nullptr);
  }

  // Runs a frame with the stick where `steer` puts it, then checks the lens: a sphere as wide as
  // its near plane touches no solid collider but the plane's own, and it is above the ground.
  template <class Steer>
  void Fly(int frames, Steer steer, const char* phase) {
    std::vector<Collider*> touching;
    for (int i = 0; i < frames; ++i) {
      const float ground =
          GameplayGroundHeight(plane->transform().position().x, plane->transform().position().z);
      steer(plane->transform().position().y - ground);
      Frame();
      const vec3 lens = camera->transform().position();
      Physics::OverlapSphere(lens, 0.3f, touching, kAllLayers, TriggerQuery::Ignore);
      std::erase_if(touching, [&](Collider* c) {
        return c->GetComponentInParent<Rigidbody>() == plane->GetComponent<Rigidbody>();
      });
      ASSERT_TRUE(touching.empty()) << phase << ", frame " << i << ": the camera is inside "
                                    << touching.front()->sceneObject().name();
      ASSERT_GT(lens.y, GameplayGroundHeight(lens.x, lens.z) + 0.2f)
          << phase << ", frame " << i << ": the camera is under the ground";
      // The plane is 5.2 m across the wings and 3.9 m long.
      const vec3 drawn = Rigidbody::RenderPose(plane->transform()).position;
      ASSERT_GT(glm::distance(lens, drawn), 3.5f)
          << phase << ", frame " << i << ": the camera is inside the plane";
      lowest = std::min(lowest, plane->transform().position().y - ground);
    }
  }

  SettingsStore store{":memory:"};
  SceneObject* plane = nullptr;
  Camera* camera = nullptr;
  float lowest = 1e9f;
};

TEST_F(FlightCameraTest,
       PullingUpHardAtLiftOffThenFlyingAlongTheGroundKeepsTheCameraOutOfTheWorld) {
  // Full back stick from Play on: the plane rolls, lifts off and rears up over the deck's end.
  Fly(
      60 * 14, [](float) { VirtualInput::SetAxis("Pitch", -1.0f); }, "pull-up at lift-off");
  // Down to a few metres over the ground, then along it in a gentle turn.
  Fly(
      60 * 20,
      [](float height) {
        VirtualInput::SetAxis("Pitch", std::clamp((4.0f - height) * -0.15f, -0.6f, 0.6f));
        VirtualInput::SetAxis("Roll", 0.15f);
      },
      "low flight");
  EXPECT_LT(lowest, 8.0f) << "the plane did fly low";
}

// A wing tip caught low in a turn can throw the plane onto its back, where it may slide along
// the ground for a while. The rig rolls after it, which puts the camera's side of the plane
// against the ground: the camera must look on from the sky's side, not from inside the plane.
TEST_F(FlightCameraTest, APlaneSlidingOnItsBackOnTheGroundIsWatchedFromOutside) {
  Fly(
      60 * 3, [](float) {}, "on the deck");
  auto* body = plane->GetComponent<Rigidbody>();
  const vec3 spot{40.0f, 0.0f, 60.0f};
  body->SetPosition({spot.x, GameplayGroundHeight(spot.x, spot.z) + 0.6f, spot.z});
  body->SetRotation(LookRotation({0, 0, 1}, -kUp));
  body->SetVelocity({0, 0, 20});
  body->SetAngularVelocity({0, 0, 0});
  FindFirst<FollowCameraRig>()->SnapToTarget();
  Fly(
      60 * 12, [](float) {}, "on its back");
  EXPECT_LT(plane->transform().up().y, 0.0f) << "the plane is still on its back";
}

// Physics steps 50 times a second; a 144 Hz screen must still see the plane and the camera
// behind it move every frame, evenly: drawn between its last two steps, not where the last step
// left it (which stands still two frames in three, then jumps), with the camera following the
// drawn pose (following the stepped one shakes the plane in the picture). At time scale 0
// nothing drawn moves.
TEST_F(FlightCameraTest, OnA144HzScreenThePlaneAndItsCameraMoveSmoothlyBetweenPhysicsSteps) {
  // Off the deck and climbing gently, in a slow turn.
  Fly(
      60 * 10, [](float) { VirtualInput::SetAxis("Pitch", -1.0f); }, "take-off");
  Fly(
      60 * 4,
      [](float height) {
        VirtualInput::SetAxis("Pitch", std::clamp((40.0f - height) * -0.05f, -0.6f, 0.6f));
        VirtualInput::SetAxis("Roll", 0.1f);
      },
      "climb");
  auto& drawn = engine.AddSystem(std::make_unique<DrawnPoses>(plane->transform(), *camera));
  const double screen = 1.0 / 144.0;
  Frames(144, screen);  // settle into the new rate
  drawn.Clear();
  std::vector<vec3> simulated;
  for (int i = 0; i < 144 * 2; ++i) {
    Frame(screen);
    simulated.push_back(plane->transform().position());
  }
  const vec3 velocity = plane->GetComponent<Rigidbody>()->velocity();
  ASSERT_GT(glm::length(velocity), 10.0f) << "the plane is flying";
  const float perFrame = glm::length(velocity) * static_cast<float>(screen);

  int stillSimulated = 0;
  for (size_t i = 1; i < drawn.plane.size(); ++i) {
    if (simulated[i] == simulated[i - 1]) ++stillSimulated;
    const vec3 step = drawn.plane[i] - drawn.plane[i - 1];
    // Forward every frame, by about what the speed covers in a frame.
    ASSERT_GT(glm::dot(step, velocity), 0.0f)
        << "frame " << i << ": the plane stands or steps back";
    ASSERT_NEAR(glm::length(step), perFrame, perFrame * 0.25f) << "frame " << i;
    if (i < 2) continue;
    // The plane's place in the picture and the lens change smoothly from frame to frame: what
    // changes from one frame's move to the next is a small part of a frame's flight.
    const vec3 view =
        (drawn.inView[i] - drawn.inView[i - 1]) - (drawn.inView[i - 1] - drawn.inView[i - 2]);
    const vec3 lens = (drawn.lens[i] - drawn.lens[i - 1]) - (drawn.lens[i - 1] - drawn.lens[i - 2]);
    ASSERT_LT(glm::length(view), perFrame * 0.05f) << "frame " << i << ": the plane shakes";
    ASSERT_LT(glm::length(lens), perFrame * 0.05f) << "frame " << i << ": the camera shakes";
  }
  // The simulation itself still moves in steps, and scripts see those.
  EXPECT_GT(stillSimulated, static_cast<int>(simulated.size()) / 2);

  // Time stopped: the same picture, frame after frame.
  Time::SetTimeScale(0.0f);
  Frames(2, screen);
  drawn.Clear();
  Frames(30, screen);
  for (size_t i = 1; i < drawn.plane.size(); ++i) {
    EXPECT_EQ(drawn.plane[i], drawn.plane[0]) << "frame " << i;
    EXPECT_EQ(drawn.lens[i], drawn.lens[0]) << "frame " << i;
  }
}

// Nearing the edge of the area brings up "Turn back!" with the way back; flying out of it fades
// the picture through a pale veil around the moment the plane is put back, then clears.
TEST_F(FlightCameraTest, NearingTheEdgeWarnsWithTheWayBackAndTheResetFadesThroughAVeil) {
  Frames(60);
  EXPECT_EQ(FindObject("BoundsWarning"), nullptr) << "no warning on the deck";
  auto* body = plane->GetComponent<Rigidbody>();
  const float y = plane->transform().position().y + 60.0f;
  body->SetPosition({290.0f, y, 0.0f});  // 30 short of the wall at x = 320, along it
  body->SetRotation(LookRotation({0, 0, 1}));
  body->SetVelocity({0, 0, 10});
  Frames(2);
  EXPECT_EQ(FindObject("BoundsWarning"), nullptr) << "flying along the wall is no cause";
  body->SetRotation(LookRotation({0.5f, 0, 1}));  // edging out
  Frames(2);
  ASSERT_NE(FindObject("BoundsWarning"), nullptr);
  EXPECT_EQ(FindObject("BoundsWarningHint")->GetComponent<Text>()->text, "Turn left");
  body->SetRotation(LookRotation({1, 0, 0}));
  Frames(1);
  EXPECT_EQ(FindObject("BoundsWarningHint")->GetComponent<Text>()->text, "Turn around");

  // Out through the wall: the veil comes up to cover the jump back and clears again.
  body->SetVelocity({25, 0, 0});
  float thickest = 0.0f;
  bool cleared = false;
  for (int i = 0; i < 60 * 4; ++i) {
    Frame();
    const SceneObject* veil = FindObject("ResetVeil");
    const float alpha = veil != nullptr ? veil->GetComponent<Image>()->color.a : 0.0f;
    thickest = std::max(thickest, alpha);
    cleared = thickest > 0.0f && alpha == 0.0f;
    if (cleared) break;
  }
  EXPECT_GT(thickest, 0.8f) << "the reset happens behind the veil";
  EXPECT_TRUE(cleared);
  EXPECT_LT(glm::distance(plane->transform().position().x, 0.0f), 50.0f) << "back at the start";
  Frames(30);
  EXPECT_EQ(FindObject("BoundsWarning"), nullptr) << "the warning goes with the veil";
}

// The warning belongs to the running flight: a pause, the failure menu or the level's closing
// run-down covers it, and the pause card must show alone. It comes back on resume while the
// plane is still heading out.
TEST_F(FlightCameraTest, TheBoundsWarningHidesWhileTheFlightIsPausedOrOver) {
  Frames(60);
  auto* body = plane->GetComponent<Rigidbody>();
  body->SetPosition({290.0f, plane->transform().position().y + 60.0f, 0.0f});
  body->SetRotation(LookRotation({1, 0, 0}));
  body->SetVelocity({0, 0, 0});
  Frames(2);
  ASSERT_NE(FindObject("BoundsWarning"), nullptr);

  auto* pause = FindFirst<PauseController>();
  ASSERT_NE(pause, nullptr);
  pause->Pause();
  Frames(2);
  EXPECT_EQ(FindObject("BoundsWarning"), nullptr) << "paused: the pause card alone";
  pause->Unpause();
  Frames(1);
  EXPECT_NE(FindObject("BoundsWarning"), nullptr) << "resumed, still at the edge";

  Time::SetTimeScale(0.0f);  // as the failure menu stops the game
  Frames(1);
  EXPECT_EQ(FindObject("BoundsWarning"), nullptr) << "under the failure menu";
  Time::SetTimeScale(1.0f);
  Frames(1);
  ASSERT_NE(FindObject("BoundsWarning"), nullptr);

  auto* progress = FindFirst<GameProgressTracker>();
  ASSERT_NE(progress, nullptr);
  progress->RegisterLevelComplete();
  Frames(1);
  EXPECT_EQ(FindObject("BoundsWarning"), nullptr) << "with the level-complete banner";
}

}  // namespace
