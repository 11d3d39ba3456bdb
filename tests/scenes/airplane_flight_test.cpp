#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "airplane/aeroplane_controller.h"
#include "airplane/engine_sound.h"
#include "airplane/propeller.h"
#include "audio/game_sounds.h"
#include "engine/audio/audio_source.h"
#include "engine/core/time.h"
#include "engine/physics/physics_world.h"
#include "flight_events/ui_events_publisher.h"
#include "population/pickup_sphere.h"
#include "population/pickup_templates.h"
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

// Loudness in dB of full scale of `clip` played at `volume` and `pitch` over [from, to) seconds,
// the whole of it or only what is heard between `low` and `high` Hz (a band-pass of two
// second-order stages; a pitched clip is heard higher, so the band is taken lower in the clip).
float Level(const engine::AudioClip& clip, float volume, float pitch, float from, float to,
            float low = 0.0f, float high = 0.0f) {
  const auto& samples = clip.samples();
  const size_t first = static_cast<size_t>(from * clip.sampleRate());
  const size_t last = std::min(samples.size(), static_cast<size_t>(to * clip.sampleRate()));
  const bool band = high > low;
  const double centre = std::sqrt(static_cast<double>(low) * high) / pitch;
  const double w = 2.0 * 3.14159265358979 * centre / clip.sampleRate();
  const double alpha = std::sin(w) / (2.0 * (band ? centre * pitch / (high - low) : 1.0));
  const double a0 = 1.0 + alpha;
  const double b0 = alpha / a0, a1 = -2.0 * std::cos(w) / a0, a2 = (1.0 - alpha) / a0;
  double x1[2] = {0, 0}, x2[2] = {0, 0}, y1[2] = {0, 0}, y2[2] = {0, 0};
  double sum = 0.0;
  for (size_t i = 0; i < last; ++i) {
    double v = samples[i] / 32767.0;
    for (int k = 0; band && k < 2; ++k) {
      const double y = b0 * v - b0 * x2[k] - a1 * y1[k] - a2 * y2[k];
      x2[k] = x1[k];
      x1[k] = v;
      y2[k] = y1[k];
      y1[k] = y;
      v = y;
    }
    if (i >= first) sum += v * v;
  }
  const double rms = std::sqrt(sum / static_cast<double>(std::max<size_t>(last - first, 1)));
  return static_cast<float>(20.0 * std::log10(std::max(rms * volume, 1e-9)));
}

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
  EXPECT_LE(glm::length(plane->GetComponent<engine::Rigidbody>()->velocity()),
            flight->MaxSpeed() * 1.05f);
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
  EXPECT_GT(voice->volume(), sound->idleVolume + 0.8f * (sound->fullVolume - sound->idleVolume))
      << "and louder";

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

// The engine at its loudest stays well under the one-shot effects: the pickup chime stands out in
// its own band (where the drone's rush used to mask it), and the fuel alarm and the crash over
// the whole drone. Idling on the deck it is still plainly there.
TEST_F(AirplaneFlightTest, TheEngineAtFullRevsLeavesTheEffectsClearlyAudible) {
  EngineSound* sound = nullptr;
  {
    engine::Scene::ConstructionScope scope(engine.scene());
    sound = &plane->AddComponent<EngineSound>();
  }
  const auto drone = GameSounds::EngineDrone();
  const float full = sound->fullVolume, pitch = sound->fullPitch;
  const float length = drone->length();
  const auto chime = pickup_art::PickupChime();
  const float chimeBand =
      Level(*chime, PickupSphere::COLLECT_SOUND_VOLUME, 1.0f, 0.0f, 0.3f, 1000.0f, 1700.0f);
  const float droneBand = Level(*drone, full, pitch, 0.1f, length, 1000.0f, 1700.0f);
  EXPECT_GT(chimeBand - droneBand, 15.0f) << "the pickup chime over the drone, in its band";
  const float droneAll = Level(*drone, full, pitch, 0.1f, length);
  EXPECT_GT(Level(*GameSounds::LowFuelWarning(), 1.0f, 1.0f, 0.0f, 0.5f) - droneAll, 6.0f)
      << "the fuel alarm";
  EXPECT_GT(Level(*GameSounds::Crunch(), 1.0f, 1.0f, 0.0f, 0.5f) - droneAll, 6.0f) << "the crash";
  EXPECT_GT(Level(*drone, sound->idleVolume, sound->idlePitch, 0.1f, length), -36.0f)
      << "the idle on the deck is heard";
}

}  // namespace
