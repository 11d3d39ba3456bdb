// The first flight's hints: in the words of the device used, each leaving once followed.
#include "level/first_flight_hints.h"

#include <gtest/gtest.h>

#include "airplane/aeroplane_controller.h"
#include "airplane/airplane_user_control.h"
#include "airplane/flight_bindings.h"
#include "engine/input/virtual_input.h"
#include "engine/services/settings_store.h"
#include "engine/ui/text.h"
#include "first_gold_fixture.h"
#include "game_state/game_model.h"
#include "population/pickup_sphere.h"

namespace {

using namespace engine;
using Step = FirstFlightHints::Step;
using Device = FirstFlightHints::Device;

TEST(FirstFlightHintWords, SpeakTheDevicesLanguage) {
  struct Case {
    Step step;
    Device device;
    bool inverse;
    const char* words;
  };
  const Case cases[] = {
      {Step::Climb, Device::Keys, false, "Hold Up to climb"},
      {Step::Climb, Device::Keys, true, "Hold Down to climb"},
      {Step::Climb, Device::Pad, false, "Push the stick up to climb"},
      {Step::Climb, Device::Touch, false, "Drag up to climb"},
      {Step::Climb, Device::Touch, true, "Drag down to climb"},
      {Step::Steer, Device::Keys, false, "Steer to the gold ball with Left and Right"},
      {Step::Steer, Device::Touch, false, "Drag left or right to steer to the gold ball"},
      {Step::Refuel, Device::Pad, false, "Pickups refill the tank"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FirstFlightHints::Words(c.step, c.device, c.inverse, 0), c.words);
  }
  EXPECT_EQ(FirstFlightHints::Words(Step::Steer, Device::Pad, false, 1),
            "Steer to the blue cube with the stick");
}

// The keys a hint names are the player's: moved on the settings screen, the hint says so.
TEST(FirstFlightHintWords, NameTheKeysThePlayerBound) {
  engine::SettingsStore store(":memory:");
  engine::SettingsStore::SetCurrent(&store);
  FlightBindings::Assign(FlightBindings::PitchUp, 0, engine::InputSource::Key(engine::KeyCode::I));
  FlightBindings::Assign(FlightBindings::BankLeft, 0, engine::InputSource::Key(engine::KeyCode::J));
  EXPECT_EQ(FirstFlightHints::Words(Step::Climb, Device::Keys, false, 0), "Hold I to climb");
  EXPECT_EQ(FirstFlightHints::Words(Step::Steer, Device::Keys, false, 0),
            "Steer to the gold ball with J and Right");
  engine::VirtualInput::Reset();
  engine::SettingsStore::SetCurrent(nullptr);
}

class FirstFlightHintsTest : public test::FirstGoldTest {
 protected:
  // The hints with their card, and a plane at `height` over open space (its altitude) heading
  // north, its stick not yet handed over.
  FirstFlightHints& Build(float height) {
    SceneObject& object = Create("Airplane");
    object.transform().SetPosition({0.0f, height, 0.0f});
    object.AddComponent<Rigidbody>().SetUseGravity(false);
    object.AddComponent<BoxCollider>();
    object.AddComponent<AeroplaneController>();
    control = &object.AddComponent<AirplaneUserControl>();
    control->SetEnabled(false);
    card = &Create("Hint");
    auto& hints = Create("Hints").AddComponent<FirstFlightHints>();
    hints.hint = card;
    hints.text = &card->AddComponent<Text>();
    return hints;
  }
  void Seconds(float s) { Steps(static_cast<int>(s / kStep + 0.5)); }
  const std::string& Words() const { return card->GetComponent<Text>()->text; }

  AirplaneUserControl* control = nullptr;
  SceneObject* card = nullptr;
};

TEST_F(FirstFlightHintsTest, EachHintLeavesOnceFollowed) {
  FirstFlightHints& hints = Build(3.0f);
  Seconds(1.0f);
  EXPECT_FALSE(card->activeSelf()) << "nothing before the stick is handed over";
  control->SetEnabled(true);
  Seconds(0.5f);
  ASSERT_TRUE(card->activeSelf());
  EXPECT_EQ(Words(), "Hold Up to climb");

  control->transform().SetPosition({0.0f, 40.0f, 0.0f});
  Seconds(0.2f);
  EXPECT_EQ(hints.step(), Step::Steer);
  Seconds(3.0f);
  EXPECT_EQ(hints.step(), Step::Steer) << "no pickup ahead yet";

  SceneObject& pickup = Create("Pickup");
  pickup.transform().SetPosition(control->transform().position() + vec3(3, 0, 200));
  pickup.AddComponent<PickupSphere>();
  Seconds(1.2f);
  EXPECT_EQ(hints.step(), Step::Refuel);
  EXPECT_EQ(Words(), "Pickups refill the tank");
  Seconds(5.0f);
  EXPECT_EQ(hints.step(), Step::Done);
  EXPECT_FALSE(card->activeSelf());
}

TEST_F(FirstFlightHintsTest, ACollectedPickupOrALaterLevelEndsThem) {
  FirstFlightHints& hints = Build(3.0f);
  control->SetEnabled(true);
  Seconds(0.5f);
  ASSERT_TRUE(card->activeSelf());
  GameModel::CurrentPickups[0] = 1;
  Seconds(0.1f);
  EXPECT_EQ(hints.step(), Step::Done);
  EXPECT_FALSE(card->activeSelf());

  engine.scene().DestroyAll();
  Frame();
  GameModel::CurrentPickups = {0, 0, 0};
  GameModel::SetLevel(1);
  FirstFlightHints& later = Build(3.0f);
  control->SetEnabled(true);
  Seconds(0.5f);
  EXPECT_EQ(later.step(), Step::Done);
  EXPECT_FALSE(card->activeSelf());
}

}  // namespace
