#include "fuel/fuel_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/time.h"
#include "flight_events/revive_permission_provider.h"
#include "flight_events/take_off_publisher.h"
#include "population/pickup_item.h"
#include "population/pickup_sphere.h"
#include "support/engine_fixture.h"

namespace {

using namespace engine;

// Lets a test put the tank at a chosen level.
class TestFuelController : public FuelController {
 public:
  using FuelController::SetFuelAmount;
};

// Stands in for the sound effects and the failure screen: notes when the events came.
class FuelListener : public Component {
 public:
  std::vector<std::string> events;
  std::vector<float> times;
  // Read on both enabling and disabling, so change it only while the component is disabled;
  // otherwise the empty handler could stay subscribed or be removed without having been added.
  bool hearEmpty = true;
  void HandleLow() { Note("low"); }
  void HandleEmpty() { Note("empty"); }

 protected:
  void OnEnabled() override {
    FuelController::OnFuelLowEvent.Add<&FuelListener::HandleLow>(this);
    if (hearEmpty) FuelController::OnFuelEmptyEvent.Add<&FuelListener::HandleEmpty>(this);
  }
  void OnDisabled() override {
    FuelController::OnFuelLowEvent.Remove<&FuelListener::HandleLow>(this);
    if (hearEmpty) FuelController::OnFuelEmptyEvent.Remove<&FuelListener::HandleEmpty>(this);
  }

 private:
  void Note(const char* event) {
    events.emplace_back(event);
    times.push_back(Time::gameTime());
  }
};

class FuelControllerTest : public test::EngineTest {
 protected:
  void SetUp() override {
    fuel = &Create("Fuel").AddComponent<TestFuelController>();
    listener = &Create("Sfx").AddComponent<FuelListener>();
    Frame();
  }

  static void TakeOff() { TakeOffPublisher::OnTakeOffEvent.Raise(); }
  static void Collect(int kind = 0) { PickupSphere::OnCollectEvent.Raise(kind); }
  static void Revive() { RevivePermissionProvider::OnReviveGranted.Raise(); }
  // A frame is 1/60 s; the added 0.5 rounds to the nearest whole frame instead of truncating.
  void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
  int Count(const std::string& event) const {
    return static_cast<int>(std::count(listener->events.begin(), listener->events.end(), event));
  }

  TestFuelController* fuel = nullptr;
  FuelListener* listener = nullptr;
};

TEST_F(FuelControllerTest, NothingBurnsBeforeTakeOffAndEveryQuotaPickupRefuels) {
  Seconds(300.0f);
  EXPECT_FLOAT_EQ(fuel->fuelAmount(), 1.0f);
  Collect(2);
  EXPECT_FLOAT_EQ(fuel->fuelAmount(), 1.25f);  // no upper limit
  EXPECT_TRUE(listener->events.empty());
}

TEST_F(FuelControllerTest, AFullTankRunsLowAfter75SecondsAndDryAfter100) {
  const float takeOff = Time::gameTime();
  TakeOff();
  Seconds(120.0f);
  ASSERT_EQ(listener->events, (std::vector<std::string>{"low", "empty"}));
  // Burning 0.75 of a tank at 0.01 per second takes 75 s; the tolerance of 0.05 s is three frames.
  EXPECT_NEAR(listener->times[0] - takeOff, 75.0f, 0.05f);
  EXPECT_NEAR(listener->times[1] - takeOff, 100.0f, 0.05f);
  // Dry: no more burning until a revive.
  EXPECT_FALSE(fuel->isConsuming());
  const float dry = fuel->fuelAmount();
  Seconds(5.0f);
  EXPECT_FLOAT_EQ(fuel->fuelAmount(), dry);
}

TEST_F(FuelControllerTest, OneFrameFromFullToDryRaisesLowThenEmpty) {
  fuel->consumptionRate = 10000.0f;
  TakeOff();
  Frame();
  EXPECT_EQ(listener->events, (std::vector<std::string>{"low", "empty"}));
}

TEST_F(FuelControllerTest, APickupReachingExactlyTheThresholdReArmsTheLowEvent) {
  // 0.125 + 0.125 is exactly 0.25 in binary floating point, so rounding cannot decide the
  // comparison.
  fuel->pickupFuelAmount = 0.125f;
  TakeOff();
  fuel->SetFuelAmount(0.125f);
  Frame();
  ASSERT_EQ(Count("low"), 1);
  // The frame burnt a little, so the level is set again; otherwise the pickup would end just short
  // of 0.25.
  fuel->SetFuelAmount(0.125f);
  Collect();  // exactly 0.25: re-armed
  Frame();
  EXPECT_EQ(Count("low"), 2);
}

// A fuel can fills the tank to full and re-arms the low event; a tank above full from spheres
// keeps its extra.
TEST_F(FuelControllerTest, AFuelCanFillsTheTankAndReArmsTheLowEvent) {
  TakeOff();
  fuel->SetFuelAmount(0.1f);
  Frame();
  ASSERT_EQ(Count("low"), 1);
  PickupItem::OnCollectEvent.Raise();
  EXPECT_FLOAT_EQ(fuel->fuelAmount(), 1.0f);
  fuel->SetFuelAmount(0.1f);
  Frame();
  EXPECT_EQ(Count("low"), 2);
  fuel->SetFuelAmount(1.5f);
  PickupItem::OnCollectEvent.Raise();
  EXPECT_FLOAT_EQ(fuel->fuelAmount(), 1.5f);
}

// A pickup re-arms on reaching 0.25, but a revive has to exceed it: 0.25 leaves the low count at
// 1, while 0.5 burns down to 0.2 and raises it to 2.
TEST_F(FuelControllerTest, ARevivePastTheThresholdReArmsTheLowEventButOneToExactlyItDoesNot) {
  for (float revive : {0.25f, 0.5f}) {
    SCOPED_TRACE(revive);
    listener->events.clear();
    fuel->reviveFuelAmount = revive;
    fuel->SetFuelAmount(0.5f);
    Collect();  // re-arms the low event after the previous case
    TakeOff();
    fuel->SetFuelAmount(0.2f);
    Frame();
    ASSERT_EQ(Count("low"), 1);
    Revive();
    EXPECT_FLOAT_EQ(fuel->fuelAmount(), revive);
    Seconds(30.0f);  // 0.3 burnt: below 0.25 either way
    EXPECT_EQ(Count("low"), revive > 0.25f ? 2 : 1);
  }
}

TEST_F(FuelControllerTest, AReviveAfterTheEmptyEventRefuelsAndBurnsAtOnce) {
  TakeOff();
  // One frame burns about 0.00017, more than the 0.0001 left, so this frame raises both low and
  // empty.
  fuel->SetFuelAmount(0.0001f);
  Frame();
  ASSERT_EQ(Count("empty"), 1);

  Collect();  // a sphere while dry adds fuel but does not restart burning
  const float afterPickup = fuel->fuelAmount();
  EXPECT_NEAR(afterPickup, 0.25f, 0.001f);
  Seconds(2.0f);
  EXPECT_FLOAT_EQ(fuel->fuelAmount(), afterPickup);

  fuel->sceneObject().SetActive(false);
  fuel->sceneObject().SetActive(true);
  Revive();
  EXPECT_FLOAT_EQ(fuel->fuelAmount(), 0.5f);
  Frame();
  EXPECT_LT(fuel->fuelAmount(), 0.5f);
  // 0.26 burnt from 0.5 leaves 0.24, below the threshold again.
  Seconds(26.0f);
  EXPECT_EQ(Count("low"), 2);
}

// A plane put back on the runway with a dry tank bounces off the deck and takes off again: the
// same dry tank must not fail the level once more. A pickup's fuel is a new tank to burn.
TEST_F(FuelControllerTest, TakeOffsWithADryTankRaiseTheEmptyEventOnce) {
  TakeOff();
  fuel->SetFuelAmount(0.0001f);
  Frame();
  for (int bounce = 0; bounce < 3; ++bounce) {
    TakeOff();
    Frames(10);
  }
  EXPECT_EQ(Count("empty"), 1);
  EXPECT_FALSE(fuel->isConsuming());

  Collect();
  TakeOff();
  EXPECT_TRUE(fuel->isConsuming());
  Seconds(26.0f);
  EXPECT_EQ(Count("empty"), 2);
}

TEST_F(FuelControllerTest, WithoutAnEmptyListenerTheTankBurnsOnBelowZero) {
  // The flag changes between off and on, so the listener comes back subscribed to the low event
  // only and the empty event has no subscriber.
  listener->SetEnabled(false);
  listener->hearEmpty = false;
  listener->SetEnabled(true);
  TakeOff();
  fuel->SetFuelAmount(0.01f);
  Seconds(3.0f);
  EXPECT_LT(fuel->fuelAmount(), -0.015f);
  EXPECT_TRUE(fuel->isConsuming());

  // The first listener to arrive hears it on the next frame.
  auto& failScreen = Create("Fail").AddComponent<FuelListener>();
  Frame();
  EXPECT_EQ(failScreen.events, (std::vector<std::string>{"empty"}));
  EXPECT_FALSE(fuel->isConsuming());
}

// Events raised while disabled are lost, not replayed: a heard revive would have left 0.5, and a
// heard take-off would have started the burning.
TEST_F(FuelControllerTest, ADisabledControllerIgnoresTakeOffPickupsAndRevives) {
  fuel->SetEnabled(false);
  TakeOff();
  Collect();
  Revive();
  Seconds(2.0f);
  fuel->SetEnabled(true);
  Frame();
  EXPECT_FLOAT_EQ(fuel->fuelAmount(), 1.0f);
  EXPECT_FALSE(fuel->isConsuming());
}

}  // namespace
