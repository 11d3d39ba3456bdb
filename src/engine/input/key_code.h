#pragma once

#include <cstdint>

namespace engine {

// Keyboard keys. The values are SDL's key codes (layout-dependent: the key labelled "A" is `A`
// whatever its place), so the SDL layer passes them through; headless tests use the names.
// Keys without a name here still arrive, as their SDL code cast to KeyCode.
// clang-format off
enum class KeyCode : int32_t {
  None = 0,
  Backspace = 8,
  Tab = 9,
  Return = 13,
  Escape = 27,
  Space = 32,
  Alpha0 = '0', Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  A = 'a', B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Delete = 127,
  // Keys without a character: SDL's scancode with bit 30 set.
  F1 = (1 << 30) | 58, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Right = (1 << 30) | 79,
  Left = (1 << 30) | 80,
  Down = (1 << 30) | 81,
  Up = (1 << 30) | 82,
  LeftControl = (1 << 30) | 224,
  LeftShift = (1 << 30) | 225,
  LeftAlt = (1 << 30) | 226,
  RightControl = (1 << 30) | 228,
  RightShift = (1 << 30) | 229,
  RightAlt = (1 << 30) | 230,
  // The phone's back key (Android delivers it as "application control: back").
  Back = (1 << 30) | 270,
};
// clang-format on

// Game controller axes and buttons, in SDL's game controller layout (an Xbox-style pad: A at the
// bottom of the face buttons). Stick axes read -1..1 with +y pointing down the stick's travel
// towards the player; triggers read 0..1.
// The face-button labels a pad carries, for hints that name them: an Xbox-style pad (A, B,
// Start; also every pad SDL can't tell), a PlayStation pad (Cross, Circle, Options) and a
// Nintendo pad (A, B, +; SDL maps its buttons by their labels).
enum class GamepadLayout : int { Xbox, PlayStation, Nintendo };
enum class GamepadAxis : int { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };
enum class GamepadButton : int {
  A,
  B,
  X,
  Y,
  Back,
  Guide,
  Start,
  LeftStick,
  RightStick,
  LeftShoulder,
  RightShoulder,
  DpadUp,
  DpadDown,
  DpadLeft,
  DpadRight,
  Count
};

}  // namespace engine
