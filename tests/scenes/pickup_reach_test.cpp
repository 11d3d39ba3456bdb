// Where the flight scene puts its pickups, over many seeds and levels, against what a new player
// can fly: the first pickup of each kind the level asks for soon after the runway, and every
// quota on one tank for a pilot who flies straight at the nearest pickup still needed, turn by
// turn, at a cruise below the plane's top speed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "airplane/aeroplane_controller.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/input/input_system.h"
#include "engine/input/virtual_input.h"
#include "engine/physics/box_collider.h"
#include "engine/platform/game_systems.h"
#include "engine/services/configuration.h"
#include "engine/services/offline_services.h"
#include "engine/services/settings_store.h"
#include "fuel/fuel_controller.h"
#include "game_state/game_model.h"
#include "population/pickup_sphere.h"
#include "privacy/privacy_policy.h"
#include "scenes/gameplay_scene.h"
#include "support/engine_fixture.h"

namespace {

using namespace engine;

// What the player's flight is assumed to manage: a cruise at three quarters of the top speed, a
// few seconds from Play to leaving the runway, a gentle climb, and turns of this radius.
constexpr float kCruiseShare = 0.75f;
constexpr float kTakeOffSeconds = 5.0f;
constexpr float kClimbRate = 5.0f;  // units a second
constexpr float kTurnRadius = 60.0f;
// The first pickup of a kind is this close in time after leaving the runway.
constexpr float kFirstPickupSeconds = 20.0f;
// Of the tank's time only this share is counted, for detours and missed passes.
constexpr float kTankShare = 0.7f;
// Height above the ground between which the pickups a level asks for sit.
constexpr float kLowest = 20.0f;
constexpr float kHighest = 140.0f;

struct Leg {
  vec3 from;
  vec3 heading;  // flat, unit
};

// Seconds to fly from `leg` to `to`: the turn onto the new heading, then straight, no faster than
// the climb allows.
float FlightSeconds(const Leg& leg, const vec3& to, float speed) {
  const vec3 d = to - leg.from;
  const vec3 flat{d.x, 0.0f, d.z};
  const float horizontal = glm::length(flat);
  const float turn =
      horizontal > 0.0f
          ? std::acos(std::clamp(glm::dot(flat / horizontal, leg.heading), -1.0f, 1.0f))
          : 0.0f;
  const float path = horizontal + turn * kTurnRadius;
  return std::max(path / speed, std::max(d.y, 0.0f) / kClimbRate);
}

class PickupReachTest : public test::EngineTest {
 protected:
  PickupReachTest() : services(engine.AddSystem(std::make_unique<OfflineServices>())) {
    SettingsStore::SetCurrent(&store);
    Configuration::SetCurrent(&configuration);
    VirtualInput::Reset();
    systems.emplace(engine, GameSystems::Options{.desktopBindings = false});
    systems->input.SetScreenSize({1280, 720});
    RegisterGameplayScene(engine);
    PrivacyPolicy::SetAgreedStartPolicy(1);
  }
  ~PickupReachTest() override {
    engine.scene().DestroyAll();
    VirtualInput::Reset();
    Time::SetTimeScale(1.0f);
    Configuration::SetCurrent(nullptr);
    SettingsStore::SetCurrent(nullptr);
  }

  SettingsStore store{":memory:"};
  Configuration configuration;
  OfflineServices& services;
  std::optional<GameSystems> systems;
};

TEST_F(PickupReachTest, EveryLevelCanBeFlownOnOneTankFromTheRunway) {
  int layouts = 0;
  for (int level = 0; level <= 12; ++level) {
    for (uint64_t seed = 1; seed <= 30; ++seed) {
      SCOPED_TRACE("level " + std::to_string(level) + ", seed " + std::to_string(seed));
      GameModel::SetLevel(level);
      Random::Seed(seed * 7919 + static_cast<uint64_t>(level));
      ASSERT_TRUE(engine.LoadSceneNow("Gameplay1"));
      Frames(20);  // the spawn comes 0.1 s after the start
      const auto* plane = FindFirst<AeroplaneController>();
      const auto* tank = FindFirst<FuelController>();
      const auto* deck = FindObject("TakeOffPlatform");
      ASSERT_TRUE(plane != nullptr && tank != nullptr && deck != nullptr);
      const float speed = plane->MaxSpeed() * kCruiseShare;
      const float tankSeconds = 100.0f / tank->consumptionRate;
      const float pickupSeconds = tank->pickupFuelAmount * 100.0f / tank->consumptionRate;
      const vec3 runwayEnd = deck->transform().position() + vec3(0.0f, 0.0f, 30.0f);

      struct Copy {
        vec3 at;
        int kind;
      };
      std::vector<Copy> copies;
      for (PickupSphere* sphere : FindAll<PickupSphere>()) {
        const int kind = sphere->PickupIndex;
        if (GameModel::NeededPickups[static_cast<size_t>(kind)] == 0) continue;
        const vec3 at = sphere->transform().position();
        const float above = at.y - GameplayGroundHeight(at.x, at.z);
        EXPECT_GE(above, kLowest);
        EXPECT_LE(above, kHighest);
        copies.push_back({at, kind});
      }

      // The first of every kind the level asks for, straight from the runway.
      for (int kind = 0; kind < 3; ++kind) {
        if (GameModel::NeededPickups[static_cast<size_t>(kind)] == 0) continue;
        float soonest = std::numeric_limits<float>::max();
        for (const Copy& c : copies) {
          if (c.kind == kind)
            soonest = std::min(soonest, FlightSeconds({runwayEnd, {0, 0, 1}}, c.at, speed));
        }
        EXPECT_LE(soonest, kFirstPickupSeconds) << "kind " << kind;
      }

      // The nearest needed pickup, turn by turn, with the fuel each one adds.
      std::array<int, 3> missing = GameModel::NeededPickups;
      Leg leg{runwayEnd, {0, 0, 1}};
      float flown = kTakeOffSeconds;
      int collected = 0;
      while (missing[0] + missing[1] + missing[2] > 0) {
        auto best = copies.end();
        float bestSeconds = std::numeric_limits<float>::max();
        for (auto it = copies.begin(); it != copies.end(); ++it) {
          if (missing[static_cast<size_t>(it->kind)] == 0) continue;
          const float s = FlightSeconds(leg, it->at, speed);
          if (s < bestSeconds) {
            bestSeconds = s;
            best = it;
          }
        }
        ASSERT_NE(best, copies.end());
        flown += bestSeconds;
        EXPECT_LE(flown, (tankSeconds + pickupSeconds * static_cast<float>(collected)) * kTankShare)
            << "pickup " << collected + 1;
        const vec3 d = best->at - leg.from;
        leg = {best->at, SafeNormalize(vec3(d.x, 0.0f, d.z))};
        --missing[static_cast<size_t>(best->kind)];
        ++collected;
        copies.erase(best);
      }
      ++layouts;
    }
  }
  EXPECT_EQ(layouts, 13 * 30);
}

}  // namespace
