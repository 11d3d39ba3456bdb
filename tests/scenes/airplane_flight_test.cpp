#include <gtest/gtest.h>

#include "airplane/aeroplane_controller.h"
#include "airplane/engine_sound.h"
#include "airplane/propeller.h"
#include "audio/game_sounds.h"
#include "engine/audio/audio_source.h"
#include "engine/core/time.h"
#include "flight_events/ui_events_publisher.h"
#include "engine/physics/physics_world.h"
#include "scenes/airplane_template.h"
#include "scenes/world_art.h"
#include "support/engine_fixture.h"

namespace {

using engine::Transform;
using engine::vec3;

// Drives the flight model the way the pilot input does: one Move per physics step.
class TestPilot : public engine::Component {
 public:
  AeroplaneController* plane = nullptr;
  float roll = 0, pitch = 0, throttle = 1;

 protected:
  void OnPhysicsStep() override {
    if (plane) plane->Move(roll, pitch, 0, throttle, false);
  }
};

class AirplaneFlightTest : public test::EngineTest {
 protected:
  AirplaneFlightTest() {
    engine.AddSystem(std::make_unique<engine::PhysicsWorld>());
    engine::Scene::ConstructionScope scope(engine.scene());
    art::BuildFlightTerrain(engine.scene());
    art::BuildTakeOffPlatform(engine.scene(), kDeck);
    plane = &art::BuildAirplane(engine.scene(), kDeck + vec3(0, 0, -24), engine::quat(1, 0, 0, 0));
    pilot = &Create("Pilot").AddComponent<TestPilot>();
    pilot->plane = plane->GetComponent<AeroplaneController>();
  }
  static constexpr vec3 kDeck{0, 6, 0};
  engine::SceneObject* plane = nullptr;
  TestPilot* pilot = nullptr;
};

TEST_F(AirplaneFlightTest, RestsOnItsWheelsThenTakesOffUnderFullThrottleAndClimbs) {
  pilot->throttle = 0;
  Frames(120);
  const vec3 resting = plane->transform().position();
  EXPECT_NEAR(resting.y, kDeck.y + 1.04f, 0.2f) << "standing on its wheels on the deck";
  EXPECT_LT(glm::length(plane->GetComponent<engine::Rigidbody>()->velocity()), 0.2f);

  pilot->throttle = 1;
  pilot->pitch = -0.4f;  // a little back pressure once it has speed
  Frames(60 * 12);
  const vec3 flying = plane->transform().position();
  EXPECT_GT(flying.z, resting.z + 60.0f) << "it has gone down the runway and beyond";
  EXPECT_GT(flying.y, kDeck.y + 10.0f) << "and climbed away";
  const auto* flight = plane->GetComponent<AeroplaneController>();
  EXPECT_GT(flight->ForwardSpeed(), 10.0f);
  // The cap holds when the flight model's step ends; the simulation step after it adds its forces.
  EXPECT_LE(glm::length(plane->GetComponent<engine::Rigidbody>()->velocity()), flight->MaxSpeed() * 1.05f);
}

TEST_F(AirplaneFlightTest, TheEngineVoiceIdlesWindsUpAfterPlayAndDropsWithTheThrottle) {
  Transform* propellerModel = plane->transform().Find("Model/Propeller");
  ASSERT_NE(propellerModel, nullptr);
  EngineSound* sound = nullptr;
  engine::AudioSource* voice = nullptr;
  {
    engine::Scene::ConstructionScope scope(engine.scene());
    propellerModel->sceneObject().AddComponent<Propeller>();
    voice = &Create("EngineVoice", &plane->transform()).AddComponent<engine::AudioSource>();
    voice->clip = GameSounds::EngineDrone();
    sound = &plane->AddComponent<EngineSound>();
    sound->source = *voice;
  }
  pilot->throttle = -1;
  Frames(60);
  ASSERT_TRUE(voice->isPlaying());
  const float idle = voice->pitch();
  EXPECT_NEAR(idle, sound->idlePitch, 0.05f) << "idling on the deck";

  Create("Play").AddComponent<UIEventsPublisher>().PublishPlay();
  pilot->throttle = 1;
  pilot->pitch = -0.4f;
  Frames(60 * 3);
  const float windingUp = voice->pitch();
  EXPECT_GT(windingUp, idle + 0.2f) << "full throttle while the propeller spins up";
  Frames(60 * 12);
  const float full = voice->pitch();
  EXPECT_GT(full, windingUp + 0.1f) << "the propeller at full speed";
  EXPECT_NEAR(full, sound->fullPitch, 0.05f);
  EXPECT_GT(voice->volume(), sound->idleVolume + 0.3f) << "and louder";

  pilot->throttle = -1;  // the brakes take the throttle off
  Frames(60 * 2);
  EXPECT_LT(voice->pitch(), full - 0.3f);

  engine::Time::SetTimeScale(0.0f);
  Frames(2);
  EXPECT_TRUE(voice->isPaused()) << "the game is paused";
  engine::Time::SetTimeScale(1.0f);
  Frames(2);
  EXPECT_TRUE(voice->isPlaying());
}

}  // namespace
