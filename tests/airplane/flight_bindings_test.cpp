#include "airplane/flight_bindings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "airplane/aeroplane_controller.h"
#include "airplane/airplane_user_control.h"
#include "airplane/controls_prefs.h"
#include "airplane/steering_prefs.h"
#include "engine/core/log.h"
#include "engine/input/input_system.h"
#include "engine/input/virtual_input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_test_fixture.h"
#include "engine/physics/rigidbody.h"
#include "engine/services/settings_store.h"

namespace {

using namespace engine;
using FB = FlightBindings;

// The bindings on an in-memory store, with the input system fed by injected events, beside a
// weightless plane whose pilot input reads them.
class FlightBindingsTest : public test::PhysicsTest {
 protected:
  FlightBindingsTest() : input(engine.AddSystem(std::make_unique<InputSystem>())) {}
  void SetUp() override {
    SettingsStore::SetCurrent(&store);
    ControlsPrefs::Reload();
    SteeringPrefs::SetSensitivity(SteeringPrefs::MAX_SENSITIVITY);
    FB::Apply();
  }
  void TearDown() override {
    test::PhysicsTest::TearDown();
    VirtualInput::Reset();
    SettingsStore::SetCurrent(nullptr);
  }

  // How far the nose has pitched after `key` was held for a second and a half.
  float PitchAfterHolding(KeyCode key) {
    SceneObject& object = Create("Airplane" + std::to_string(++planes));
    object.transform().SetPosition({0.0f, 50.0f, 100.0f * static_cast<float>(planes)});
    object.AddComponent<Rigidbody>().SetUseGravity(false);
    object.AddComponent<BoxCollider>();
    auto& plane = object.AddComponent<AeroplaneController>();
    object.AddComponent<AirplaneUserControl>();
    input.InjectKeyDown(key);
    Steps(75);
    input.InjectKeyUp(key);
    Steps(1);
    plane.Move(0, 0, 0, 0, false);  // measures the angles
    const float pitch = plane.PitchAngle();
    object.SetActive(false);
    return pitch;
  }

  SettingsStore store{":memory:"};
  InputSystem& input;
  int planes = 0;
};

// A player moves "nose up" from the Up arrow to I: I now lifts the nose as Up did, and Up no
// longer does anything in flight.
TEST_F(FlightBindingsTest, ARemappedKeyFliesAndTheOldOneNoLonger) {
  const float byUp = PitchAfterHolding(KeyCode::Up);
  EXPECT_GT(std::abs(byUp), 0.1f) << "the default flies";
  EXPECT_EQ(FB::Assign(FB::PitchUp, 0, InputSource::Key(KeyCode::I)), -1);
  EXPECT_NEAR(PitchAfterHolding(KeyCode::I), byUp, 0.05f);
  EXPECT_LT(std::abs(PitchAfterHolding(KeyCode::Up)), 0.01f);
  // Stored, and read back by the next run.
  EXPECT_NE(store.GetString(FB::KEY).find("PitchUp=k105 "), std::string::npos)
      << store.GetString(FB::KEY);
  EXPECT_EQ(FB::Load()[FB::PitchUp][0], InputSource::Key(KeyCode::I));
}

// Pad buttons and stick directions bind as keys do: a button banks, a trigger brakes, and the
// flight's pause moves while the menus' back key stays on Escape.
TEST_F(FlightBindingsTest, PadButtonsSticksAndThePauseBindAndTheMenusKeepTheirKeys) {
  FB::Assign(FB::BankLeft, 2, InputSource::Button(GamepadButton::X));
  FB::Assign(FB::Brakes, 2, InputSource::Axis(GamepadAxis::RightTrigger, 1));
  FB::Assign(FB::Pause, 0, InputSource::Key(KeyCode::K));
  input.InjectGamepadConnected(true);
  input.InjectGamepadButton(GamepadButton::X, true);
  input.InjectGamepadAxis(GamepadAxis::RightTrigger, 0.8f);
  Steps(60);
  EXPECT_LT(VirtualInput::GetAxis("Roll"), -0.9f);
  EXPECT_TRUE(VirtualInput::GetButton("Brakes"));
  input.InjectGamepadAxis(GamepadAxis::LeftX, 0.0f);
  input.InjectGamepadAxis(GamepadAxis::LeftX, 1.0f);  // the stick still banks the other way
  input.InjectGamepadButton(GamepadButton::X, false);
  Steps(20);  // the button's share eases out
  EXPECT_GT(VirtualInput::GetAxis("Roll"), 0.9f);

  input.InjectKeyDown(KeyCode::Escape);
  Steps(1);
  EXPECT_TRUE(VirtualInput::GetButtonDown("Cancel")) << "the menus' back key is Escape still";
  EXPECT_FALSE(VirtualInput::GetButtonDown("Pause")) << "the pause was moved off Escape";
  input.InjectKeyUp(KeyCode::Escape);
  input.InjectKeyDown(KeyCode::K);
  Steps(1);
  EXPECT_TRUE(VirtualInput::GetButtonDown("Pause"));
  EXPECT_FALSE(VirtualInput::GetButtonDown("Cancel"));

  FB::ResetToDefaults();
  EXPECT_EQ(FB::Load(), FB::Defaults());
}

// A source already bound elsewhere swaps with the slot it is given to, so that no key drives two
// actions and no action loses its only key without the player seeing where it went.
TEST_F(FlightBindingsTest, AClashSwapsTheTwoSlots) {
  // S is "nose down", second slot; give it to "nose up", first slot (the Up arrow).
  EXPECT_EQ(FB::Assign(FB::PitchUp, 0, InputSource::Key(KeyCode::S)), FB::PitchDown);
  const FB::Table table = FB::Load();
  EXPECT_EQ(table[FB::PitchUp][0], InputSource::Key(KeyCode::S));
  EXPECT_EQ(table[FB::PitchDown][1], InputSource::Key(KeyCode::Up));
  // Clearing leaves the slot empty, and nothing else moves.
  EXPECT_EQ(FB::Assign(FB::Brakes, 1, InputSource{}), -1);
  EXPECT_TRUE(FB::Load()[FB::Brakes][1].none());
  EXPECT_EQ(FB::Load()[FB::Brakes][0], InputSource::Key(KeyCode::Space));
}

// Stored text the game did not write reads as the defaults where it is wrong, and never as a key
// bound twice.
TEST_F(FlightBindingsTest, HostileStoredTextReadsAsTheDefaultsWhereItIsWrong) {
  EXPECT_EQ(FB::Parse(FB::Format(FB::Defaults())), FB::Defaults());
  const FB::Table moved = [] {
    FB::Table t = FB::Defaults();
    t[FB::Pause][0] = InputSource::Key(KeyCode::F1);
    return t;
  }();
  struct Case {
    std::string text;
    FB::Table expected;
  };
  const std::string movedText = FB::Format(moved);
  const Case cases[] = {
      {"", FB::Defaults()},
      {"not the game's", FB::Defaults()},
      {std::string(5000, 'k'), FB::Defaults()},
      {"Pause=k1073741882 k112 b6", moved},              // one action given: the rest default
      {movedText + ";Jump=k32 - -", moved},              // an unknown action is skipped
      {"Pause=k1073741882 k112", FB::Defaults()},        // too few slots
      {"Pause=k1073741882 k112 b6 b7", FB::Defaults()},  // too many
      {"Pause=k1073741882 zz b6", FB::Defaults()},       // not a source
      {"Pause=k1073741882 k112 b99", FB::Defaults()},    // no such pad button
  };
  for (const Case& c : cases) {
    LogCapture log;
    EXPECT_EQ(FB::Parse(c.text), c.expected) << c.text.substr(0, 60);
  }
  // W given to "nose up" and also kept for "bank left": the second is emptied.
  const FB::Table twice = FB::Parse("PitchUp=k1073741906 k119 a1-;BankLeft=k119 k97 a0-");
  EXPECT_EQ(twice[FB::PitchUp][1], InputSource::Key(KeyCode::W));
  EXPECT_TRUE(twice[FB::BankLeft][0].none());
  EXPECT_EQ(twice[FB::BankLeft][1], InputSource::Key(KeyCode::A));
}

}  // namespace
