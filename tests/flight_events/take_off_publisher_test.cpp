#include "flight_events/take_off_publisher.h"

#include <gtest/gtest.h>

#include "engine/physics/physics_test_fixture.h"
#include "game_state/tags.h"

namespace {

using namespace engine;

class TakeOffListener : public Component {
 public:
  int takeOffs = 0;
  void HandleTakeOff() { ++takeOffs; }

 protected:
  void OnEnabled() override {
    TakeOffPublisher::OnTakeOffEvent.Add<&TakeOffListener::HandleTakeOff>(this);
  }
  void OnDisabled() override {
    TakeOffPublisher::OnTakeOffEvent.Remove<&TakeOffListener::HandleTakeOff>(this);
  }
};

// An airplane body standing on a tagged platform, lifted off it and put back by the test.
class TakeOffPublisherTest : public test::PhysicsTest {
 protected:
  void SetUp() override {
    Ground("Platform", 0.0f, {4.0f, 1.0f, 4.0f}).SetTag(std::string(Tags::TakeOffPlatform));
    Ground("Field", 0.0f, {4.0f, 1.0f, 4.0f}).transform().SetPosition({20.0f, -0.5f, 0.0f});
    airplane = &BoxBody("Airplane", {0.0f, 0.5f, 0.0f});
    publisher = &airplane->sceneObject().AddComponent<TakeOffPublisher>();
    listener = &Create("Music").AddComponent<TakeOffListener>();
  }

  void Seconds(float seconds) { Steps(static_cast<int>(seconds / 0.02f + 0.5f)); }
  void Lift() {
    airplane->SetUseGravity(false);
    airplane->SetVelocity(vec3(0.0f));
    airplane->SetPosition({airplane->position().x, 3.0f, 0.0f});
    Steps(2);
  }
  void Land(float x = 0.0f) {
    airplane->SetUseGravity(true);
    airplane->SetPosition({x, 0.505f, 0.0f});
    Steps(5);
  }

  Rigidbody* airplane = nullptr;
  TakeOffPublisher* publisher = nullptr;
  TakeOffListener* listener = nullptr;
};

TEST_F(TakeOffPublisherTest, LeavingBeforeASecondOnThePlatformReportsNothing) {
  Seconds(0.5f);
  EXPECT_NEAR(publisher->collisionEnterTime(), 0.02f, 1e-4f);
  Lift();
  EXPECT_EQ(listener->takeOffs, 0);
}

TEST_F(TakeOffPublisherTest, LeavingAfterMoreThanASecondReportsOnce) {
  Seconds(1.5f);
  Lift();
  EXPECT_EQ(listener->takeOffs, 1);
  Seconds(3.0f);
  EXPECT_EQ(listener->takeOffs, 1);
}

TEST_F(TakeOffPublisherTest, TouchDownWithinTenSecondsKeepsTheRecordedTime) {
  Seconds(1.5f);
  const float recorded = publisher->collisionEnterTime();
  Lift();
  ASSERT_EQ(listener->takeOffs, 1);

  Seconds(2.0f);
  Land();  // a bounce: the time of the first touch-down stays
  EXPECT_FLOAT_EQ(publisher->collisionEnterTime(), recorded);
  Seconds(0.3f);
  Lift();  // only 0.3 s on it this time, but more than 1 s since the recorded touch-down
  EXPECT_EQ(listener->takeOffs, 2);
}

TEST_F(TakeOffPublisherTest, TouchDownAfterTenSecondsIsRecordedAfresh) {
  Seconds(1.5f);
  Lift();
  Seconds(10.0f);
  Land();
  EXPECT_GT(publisher->collisionEnterTime(), 11.0f);
  Seconds(0.5f);
  Lift();
  EXPECT_EQ(listener->takeOffs, 1);  // a fresh touch-down only half a second ago
}

// A crash or leaving the area resets the airplane onto the platform with its engine running: it
// is off again before a second has passed, and that departure is a take-off, once.
TEST_F(TakeOffPublisherTest, PutBackByAResetItsNextDepartureIsATakeOff) {
  Seconds(1.5f);
  Lift();
  Seconds(10.0f);
  publisher->Reset();
  Land();
  Seconds(0.3f);
  Lift();
  EXPECT_EQ(listener->takeOffs, 2);
  Seconds(3.0f);
  EXPECT_EQ(listener->takeOffs, 2);
}

TEST_F(TakeOffPublisherTest, OtherGroundIsNoPlatform) {
  Steps(1);
  Lift();
  Land(20.0f);
  EXPECT_FLOAT_EQ(publisher->collisionEnterTime(), 0.02f);  // the platform's, from the start
  Seconds(2.0f);
  Lift();
  EXPECT_EQ(listener->takeOffs, 0);
}

}  // namespace
