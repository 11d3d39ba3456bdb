#pragma once

// The state behind Input, shared by input.cpp (readers) and input_system.cpp (the writer).
// Not part of the engine's interface.

#include <array>
#include <functional>
#include <set>
#include <vector>

#include "engine/input/input.h"
#include "engine/input/input_source.h"

namespace engine::detail {

struct InputState {
  static constexpr int kMouseButtons = 3;
  static constexpr auto kPadAxes = static_cast<size_t>(GamepadAxis::Count);
  static constexpr auto kPadButtons = static_cast<size_t>(GamepadButton::Count);

  std::vector<Touch> touches;
  std::vector<PointerEvent> pointerEvents;
  std::set<int32_t> keysHeld, keysDown, keysUp;
  vec2 mousePosition{0.0f};
  vec2 mouseDelta{0.0f};
  bool mousePresent = false;
  std::array<bool, kMouseButtons> mouseHeld{}, mouseDown{}, mouseUp{};
  bool padConnected = false;
  GamepadLayout padLayout = GamepadLayout::Xbox;
  // The last rumble asked for, how many were asked for, and what sends one to the open pad
  // (set by the InputSystem while it has one open; returns whether the pad can rumble).
  GamepadRumble lastRumble;
  int rumbleCount = 0;
  std::function<bool(const GamepadRumble&)> rumbler;
  bool rumbleEnabled = true;  // the player's haptics switch
  // A capture (Input::BeginCapture): armed until the next press, which lands in `captured`.
  bool captureArmed = false;
  bool captureDone = false;
  InputSource captured;
  std::array<float, kPadAxes> padAxes{};
  std::array<bool, kPadButtons> padHeld{}, padDown{};
  vec3 acceleration{0.0f};
  bool accelerometer = false;
  vec2 screenSize{1280.0f, 720.0f};
  float pixelRatio = 1.0f;
  uint64_t frame = 0;  // the frame the last ReadInput read for

  // Per-frame parts back to idle (called at the start of each read).
  void BeginFrame();
  // Everything back to the state of a fresh program (the open pad's rumbler and the player's
  // haptics switch stay).
  void Reset() {
    auto keep = std::move(rumbler);
    const bool rumble = rumbleEnabled;
    *this = InputState{};
    rumbler = std::move(keep);
    rumbleEnabled = rumble;
  }
};

InputState& GetInputState();

}  // namespace engine::detail
