#include "engine/input/input.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/core/engine.h"
#include "engine/input/input_state.h"

namespace engine {

namespace detail {

// Built on first use and then shared, so readers get the idle defaults even if nothing has written
// to it yet.
InputState& GetInputState() {
  static InputState state;
  return state;
}

// Held keys, held buttons, pad axes and the mouse position carry over, since devices report
// changes rather than repeating their state each frame.
void InputState::BeginFrame() {
  // Must come before the loop below: that loop sets the phase to Stationary, which would wipe out
  // Ended and Canceled and keep finished touches in the list for good.
  std::erase_if(touches, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  });
  for (Touch& t : touches) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = vec2(0.0f);
  }
  pointerEvents.clear();
  keysDown.clear();
  keysUp.clear();
  mouseDelta = vec2(0.0f);
  mouseDown.fill(false);
  mouseUp.fill(false);
  padDown.fill(false);
}

}  // namespace detail

namespace {

const detail::InputState& S() {
  return detail::GetInputState();
}

bool ValidMouseButton(int button) {
  return button >= 0 && button < detail::InputState::kMouseButtons;
}

}  // namespace

const std::vector<Touch>& Input::touches() {
  return S().touches;
}
int Input::touchCount() {
  return static_cast<int>(S().touches.size());
}

const Touch& Input::GetTouch(int index) {
  // Static, so the returned reference stays valid; id -1 keeps it distinct from touch 0, the
  // mouse.
  static const Touch kNone{-1, vec2(0.0f), vec2(0.0f), TouchPhase::Canceled};
  assert(index >= 0 && index < touchCount() && "touch index out of range");
  if (index < 0 || index >= touchCount()) return kNone;
  return S().touches[static_cast<size_t>(index)];
}

// The result points into the touches vector, so don't keep it across frames: reading input inserts
// and erases entries.
const Touch* Input::FindTouch(int fingerId) {
  for (const Touch& t : S().touches) {
    if (t.fingerId == fingerId) return &t;
  }
  return nullptr;
}

const std::vector<PointerEvent>& Input::pointerEvents() {
  return S().pointerEvents;
}

bool Input::GetKey(KeyCode key) {
  return S().keysHeld.count(static_cast<int32_t>(key)) != 0;
}
// A tap that starts and ends within one frame gives true here and in GetKeyUp, while GetKey is
// already false.
bool Input::GetKeyDown(KeyCode key) {
  return S().keysDown.count(static_cast<int32_t>(key)) != 0;
}
bool Input::GetKeyUp(KeyCode key) {
  return S().keysUp.count(static_cast<int32_t>(key)) != 0;
}
// Counts mouse buttons as keys, but not pad buttons or touches.
bool Input::anyKeyDown() {
  const auto& s = S();
  return !s.keysDown.empty() ||
         std::find(s.mouseDown.begin(), s.mouseDown.end(), true) != s.mouseDown.end();
}

vec2 Input::mousePosition() {
  return S().mousePosition;
}
vec2 Input::mouseDelta() {
  return S().mouseDelta;
}
bool Input::mousePresent() {
  return S().mousePresent;
}
bool Input::GetMouseButton(int button) {
  return ValidMouseButton(button) && S().mouseHeld[static_cast<size_t>(button)];
}
bool Input::GetMouseButtonDown(int button) {
  return ValidMouseButton(button) && S().mouseDown[static_cast<size_t>(button)];
}
bool Input::GetMouseButtonUp(int button) {
  return ValidMouseButton(button) && S().mouseUp[static_cast<size_t>(button)];
}

bool Input::gamepadConnected() {
  return S().padConnected;
}
float Input::GetGamepadAxis(GamepadAxis axis) {
  const auto i = static_cast<size_t>(axis);
  // The cast to size_t turns a negative value into a huge one, so this single comparison rejects
  // both ends of the range.
  return i < detail::InputState::kPadAxes ? S().padAxes[i] : 0.0f;
}
bool Input::GetGamepadButton(GamepadButton button) {
  const auto i = static_cast<size_t>(button);
  return i < detail::InputState::kPadButtons && S().padHeld[i];
}
GamepadLayout Input::gamepadLayout() {
  return S().padLayout;
}

namespace {

// In the browser a phone (or anything else with a vibration motor) shakes too, through the page's
// vibration where the browser offers it; it has one strength, so only the length carries over.
bool VibrateDevice(const GamepadRumble& r) {
#ifdef __EMSCRIPTEN__
  const int ms = static_cast<int>(std::lround(r.seconds * 1000.0f));
  if (ms <= 0 || std::max(r.low, r.high) <= 0.0f) return false;
  return EM_ASM_INT(
             { return typeof navigator.vibrate == 'function' && navigator.vibrate($0) ? 1 : 0; },
             ms) != 0;
#else
  static_cast<void>(r);
  return false;
#endif
}

}  // namespace

bool Input::RumbleGamepad(const GamepadRumble& rumble) {
  detail::InputState& s = detail::GetInputState();
  GamepadRumble r;
  r.low = std::clamp(rumble.low, 0.0f, 1.0f);
  r.high = std::clamp(rumble.high, 0.0f, 1.0f);
  r.seconds = std::clamp(rumble.seconds, 0.0f, 5.0f);
  s.lastRumble = r;
  ++s.rumbleCount;
  if (!s.rumbleEnabled) return false;
  const bool pad = s.padConnected && s.rumbler && s.rumbler(r);
  return VibrateDevice(r) || pad;
}

void Input::BeginCapture() {
  detail::InputState& s = detail::GetInputState();
  s.captureArmed = true;
  s.captureDone = false;
  s.captured = {};
}

void Input::CancelCapture() {
  detail::InputState& s = detail::GetInputState();
  s.captureArmed = false;
  s.captureDone = false;
}

bool Input::capturing() {
  return S().captureArmed;
}

bool Input::TakeCapture(InputSource& source) {
  detail::InputState& s = detail::GetInputState();
  if (!s.captureDone) return false;
  s.captureDone = false;
  source = s.captured;
  return true;
}

void Input::SetRumbleEnabled(bool enabled) {
  detail::GetInputState().rumbleEnabled = enabled;
}

bool Input::rumbleEnabled() {
  return S().rumbleEnabled;
}

GamepadRumble Input::lastRumble() {
  return S().lastRumble;
}

int Input::rumbleCount() {
  return S().rumbleCount;
}

bool Input::GetGamepadButtonDown(GamepadButton button) {
  const auto i = static_cast<size_t>(button);
  return i < detail::InputState::kPadButtons && S().padDown[i];
}

vec3 Input::acceleration() {
  return S().acceleration;
}
bool Input::accelerometerAvailable() {
  return S().accelerometer;
}
vec2 Input::screenSize() {
  return S().screenSize;
}

float Input::pixelRatio() {
  return S().pixelRatio;
}

uint64_t Input::frame() {
  const uint64_t engineFrame = Engine::Exists() ? Engine::Current().time().frame : 0;
  // While input is being read, the state's number is the engine's plus one and wins. If no input
  // is read it stays 0 and the engine's count is used.
  return std::max(S().frame, engineFrame);
}

}  // namespace engine

#ifdef __EMSCRIPTEN__
// The page's device orientation, as the gravity it implies in the screen's axes (see
// Input::acceleration), between frames: the browser has no accelerometer of SDL's.
extern "C" EMSCRIPTEN_KEEPALIVE void game_device_gravity(float x, float y, float z) {
  engine::detail::InputState& s = engine::detail::GetInputState();
  s.acceleration = {x, y, z};
  s.accelerometer = true;
}

// The device can tilt, but the browser reads it only once the player allows it (tilt steering
// asks when it is chosen): until then it reads level.
extern "C" EMSCRIPTEN_KEEPALIVE void game_device_can_tilt() {
  engine::detail::GetInputState().accelerometer = true;
}
#endif
