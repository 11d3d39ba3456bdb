/*
 * Checks how button names in braces turn into a pad's own labels, first through Format() alone,
 * then through a hint component in a running scene. There the input system receives injected
 * connections, and the next frame writes either the formatted pad text or the original text into
 * the shared Text.
 */
#include "ui/gamepad_hint.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/input/input_system.h"
#include "support/engine_fixture.h"

namespace {

using engine::GamepadLayout;

// The start card's hint names the buttons of the pad that is connected, as that pad labels them,
// and goes back to its own text when the pad is unplugged.
TEST(GamepadHintText, NamesEachPadsButtons) {
  const char* pattern = "{A} takes off, {B} brakes, {Start} pauses";
  EXPECT_EQ(GamepadHint::Format(pattern, GamepadLayout::Xbox),
            "A takes off, B brakes, Start pauses");
  EXPECT_EQ(GamepadHint::Format(pattern, GamepadLayout::PlayStation),
            "Cross takes off, Circle brakes, Options pauses");
  EXPECT_EQ(GamepadHint::Format(pattern, GamepadLayout::Nintendo),
            "A takes off, B brakes, + pauses");
  // A name Format() doesn't know and a brace that is never closed stay as written.
  EXPECT_EQ(GamepadHint::Format("{X} {A", GamepadLayout::Xbox), "{X} {A");
}

class GamepadHintTest : public test::EngineTest {};

TEST_F(GamepadHintTest, FollowsThePadComingAndGoing) {
  auto& input = engine.AddSystem(std::make_unique<engine::InputSystem>());
  engine::SceneObject& object = Create("Hint");
  auto& text = object.AddComponent<engine::Text>();
  // Set before the first frame: the hint overwrites this string later and has to bring it back
  // from its own copy.
  text.text = "Press and drag anywhere to steer.";
  auto& hint = object.AddComponent<GamepadHint>();
  hint.text = &text;
  hint.padText = "{B} brakes";
  Frame();
  EXPECT_EQ(text.text, "Press and drag anywhere to steer.");
  input.InjectGamepadConnected(true, GamepadLayout::PlayStation);
  Frame();
  EXPECT_EQ(text.text, "Circle brakes");
  input.InjectGamepadConnected(false);
  Frame();
  EXPECT_EQ(text.text, "Press and drag anywhere to steer.");
  input.InjectGamepadConnected(true);
  Frame();
  EXPECT_EQ(text.text, "B brakes");
  input.InjectGamepadConnected(false);
  Frame();
}

}  // namespace
