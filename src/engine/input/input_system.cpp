#include "engine/input/input_system.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input_state.h"
#include "engine/input/virtual_input.h"

namespace engine {

// Key codes, axes and buttons are cast between SDL and the engine's enums with no lookup table.
// These checks sample the enums, so an entry inserted or renumbered ahead of a sampled one stops
// the build.
static_assert(static_cast<int32_t>(KeyCode::Escape) == SDLK_ESCAPE);
static_assert(static_cast<int32_t>(KeyCode::A) == SDLK_a);
static_assert(static_cast<int32_t>(KeyCode::Right) == SDLK_RIGHT);
static_assert(static_cast<int32_t>(KeyCode::Up) == SDLK_UP);
static_assert(static_cast<int32_t>(KeyCode::F12) == SDLK_F12);
static_assert(static_cast<int32_t>(KeyCode::LeftShift) == SDLK_LSHIFT);
static_assert(static_cast<int32_t>(KeyCode::Back) == SDLK_AC_BACK);
static_assert(static_cast<int>(GamepadAxis::RightTrigger) == SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
static_assert(static_cast<int>(GamepadButton::DpadRight) == SDL_CONTROLLER_BUTTON_DPAD_RIGHT);

namespace {

// The mouse's place among the device fingers (SDL finger ids are never negative).
constexpr int64_t kMouseFinger = -1;

// Pads that SDL can't identify, and types not listed here, get the Xbox labels.
GamepadLayout LayoutOf(SDL_GameController* pad) {
  switch (SDL_GameControllerGetType(pad)) {
    case SDL_CONTROLLER_TYPE_PS3:
    case SDL_CONTROLLER_TYPE_PS4:
    case SDL_CONTROLLER_TYPE_PS5:
      return GamepadLayout::PlayStation;
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO:
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_LEFT:
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_RIGHT:
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_PAIR:
      return GamepadLayout::Nintendo;
    default:
      return GamepadLayout::Xbox;
  }
}

detail::InputState& S() {
  return detail::GetInputState();
}

}  // namespace

InputSystem::InputSystem() : InputSystem(Options{}) {}

InputSystem::InputSystem(Options options) : _options(options) {
  // Must come before OpenDevices, which sets the accelerometer flag in the same state; a later
  // reset would clear it.
  S().Reset();
  if (_options.desktopBindings) VirtualInput::UseDesktopBindings();
  if (_options.openDevices) OpenDevices();
}

InputSystem::~InputSystem() {
  // Has to precede Reset, which deliberately keeps the rumbler: CloseDevices clears it, or a
  // callback holding a closed pad would outlive this object.
  CloseDevices();
  S().Reset();
  if (_options.desktopBindings) VirtualInput::ClearBindings();
}

void InputSystem::ReadInput() {
  detail::InputState& s = S();
  s.BeginFrame();
  // The engine's count is still that of the previous frame at this point, hence the plus one. With
  // no engine, the reads themselves are counted.
  s.frame = Engine::Exists() ? Engine::Current().time().frame + 1 : s.frame + 1;
  // Runs ahead of the events, so a queued ScreenSize event overrides the window's size for this
  // read; with a current GL window the next read measures again.
  RefreshScreenSize();
  // Apply in arrival order; an event may not add more events, but take a copy to be safe.
  // A second press of a key or mouse button already pressed in this frame (a quick double tap
  // between two frames) waits, with every event after it, for the next frame: else both presses
  // would read as one.
  std::vector<RawEvent> events;
  // Leaves _queue empty, so the events held back below can be put in it again without duplicates.
  events.swap(_queue);
  size_t applied = 0;
  for (; applied < events.size(); ++applied) {
    // Down, Up, Down, Up of one key in a single frame: the first two are applied, the third finds
    // the key in keysDown and stops the loop, and the last two wait. BeginFrame clears keysDown
    // next time, so they then go through.
    if (PressedAgain(events[applied])) break;
    Apply(events[applied]);
  }
  // Put at the front so that they stay ahead of events queued later; the order of presses and
  // releases must survive the delay.
  _queue.insert(_queue.begin(), events.begin() + static_cast<std::ptrdiff_t>(applied),
                events.end());
  if (_accelerometer != nullptr) {
    float data[3] = {0, 0, 0};
    if (SDL_SensorGetData(static_cast<SDL_Sensor*>(_accelerometer), data, 3) == 0) {
      // A resting accelerometer measures the push that holds it up, so the sign is flipped to
      // point along gravity. Lying face up, SDL gives about (0, 0, 9.8) and this stores (0, 0,
      // -1). A failed read keeps the previous value, and a good one replaces an injected
      // acceleration.
      s.acceleration = -vec3(data[0], data[1], data[2]) / SDL_STANDARD_GRAVITY;
    }
  }
  // Comes last so that bindings are updated after this frame's events have been applied; without
  // an engine the time step is 0.
  VirtualInput::UpdateBindings(Engine::Exists() ? Time::realDeltaTime() : 0.0f);
}

// Tests the down edges, not the held state, because a release in between has already cleared the
// held flag. Fingers need no such wait: a finished touch stays listed and keeps its id, so a
// second tap gets an entry of its own. Codes out of range return false and are then ignored by
// Apply.
bool InputSystem::PressedAgain(const RawEvent& e) {
  const detail::InputState& s = S();
  switch (e.kind) {
    case RawEvent::Kind::KeyDown:
      return s.keysDown.count(e.code) != 0;
    case RawEvent::Kind::MouseButton:
      return e.down && e.code >= 0 && e.code < detail::InputState::kMouseButtons &&
             s.mouseDown[static_cast<size_t>(e.code)];
    case RawEvent::Kind::PadButton:
      return e.down && e.code >= 0 && e.code < static_cast<int>(detail::InputState::kPadButtons) &&
             s.padDown[static_cast<size_t>(e.code)];
    default:
      return false;
  }
}

bool InputSystem::Capture(const RawEvent& e) {
  detail::InputState& s = S();
  if (e.kind == RawEvent::Kind::PadAxis && e.code >= 0 &&
      e.code < static_cast<int>(detail::InputState::kPadAxes)) {
    // A stick that was captured reads centred until it comes back, so that it does not go on to
    // move the menu's focus.
    if (_heldAxes.count(e.code) != 0) {
      if (std::abs(e.value.x) < kCaptureRelease) _heldAxes.erase(e.code);
      s.padAxes[static_cast<size_t>(e.code)] = 0.0f;
      return true;
    }
  }
  if (!s.captureArmed) return false;
  InputSource source;
  switch (e.kind) {
    case RawEvent::Kind::KeyDown:
      source = InputSource::Key(static_cast<KeyCode>(e.code));
      break;
    case RawEvent::Kind::PadButton:
      if (!e.down || e.code < 0 || e.code >= static_cast<int>(detail::InputState::kPadButtons)) {
        return false;
      }
      source = InputSource::Button(static_cast<GamepadButton>(e.code));
      break;
    case RawEvent::Kind::PadAxis:
      if (std::abs(e.value.x) < kCapturePush) return false;
      source = InputSource::Axis(static_cast<GamepadAxis>(e.code), e.value.x < 0.0f ? -1 : 1);
      _heldAxes.insert(e.code);
      s.padAxes[static_cast<size_t>(e.code)] = 0.0f;
      break;
    case RawEvent::Kind::FingerDown:
    case RawEvent::Kind::MouseButton:
      if (e.kind == RawEvent::Kind::MouseButton && !e.down) return false;
      s.captureArmed = false;
      s.captureDone = true;
      s.captured = {};
      return false;  // the press goes on to the UI
    default:
      return false;
  }
  s.captureArmed = false;
  s.captureDone = true;
  s.captured = source;
  return true;
}

void InputSystem::Apply(const RawEvent& e) {
  detail::InputState& s = S();
  const vec2 position(e.value.x, e.value.y);
  if (Capture(e)) return;
  switch (e.kind) {
    case RawEvent::Kind::KeyDown:
      if (s.keysHeld.insert(e.code).second) s.keysDown.insert(e.code);
      break;
    case RawEvent::Kind::KeyUp:
      if (s.keysHeld.erase(e.code) != 0) s.keysUp.insert(e.code);
      break;
    case RawEvent::Kind::FingerDown:
      // Injected fingers keep their own number as their id when it is free.
      FingerDown(e.code, position, e.down ? e.code : -1);
      break;
    case RawEvent::Kind::FingerMove:
      FingerMove(e.code, position);
      break;
    case RawEvent::Kind::FingerUp:
    case RawEvent::Kind::FingerCancel:
      FingerEnd(e.code, position, e.kind == RawEvent::Kind::FingerCancel);
      break;
    case RawEvent::Kind::MouseMove:
      s.mouseDelta += position - s.mousePosition;
      s.mousePosition = position;
      s.mousePresent = true;
      if (s.mouseHeld[0]) FingerMove(kMouseFinger, position);
      break;
    case RawEvent::Kind::MouseButton: {
      if (e.code < 0 || e.code >= detail::InputState::kMouseButtons) break;
      const auto b = static_cast<size_t>(e.code);
      s.mouseDelta += position - s.mousePosition;
      s.mousePosition = position;
      s.mousePresent = true;
      if (e.down == s.mouseHeld[b]) break;
      s.mouseHeld[b] = e.down;
      (e.down ? s.mouseDown : s.mouseUp)[b] = true;
      if (b == 0) {
        if (e.down) {
          FingerDown(kMouseFinger, position, -1);
        } else {
          FingerEnd(kMouseFinger, position, false);
        }
      }
      break;
    }
    case RawEvent::Kind::PadConnected:
      s.padConnected = e.down;
      s.padLayout = static_cast<GamepadLayout>(e.code);
      if (!e.down) {
        s.padAxes.fill(0.0f);
        s.padHeld.fill(false);
      }
      break;
    case RawEvent::Kind::PadAxis:
      if (e.code >= 0 && e.code < static_cast<int>(detail::InputState::kPadAxes)) {
        s.padAxes[static_cast<size_t>(e.code)] = e.value.x;
      }
      break;
    case RawEvent::Kind::PadButton:
      if (e.code >= 0 && e.code < static_cast<int>(detail::InputState::kPadButtons)) {
        const auto b = static_cast<size_t>(e.code);
        if (e.down && !s.padHeld[b]) s.padDown[b] = true;
        s.padHeld[b] = e.down;
      }
      break;
    case RawEvent::Kind::Acceleration:
      s.acceleration = e.value;
      s.accelerometer = true;
      break;
    case RawEvent::Kind::ScreenSize:
      s.screenSize = position;
      break;
  }
}

void InputSystem::FingerDown(int64_t deviceFinger, vec2 position, int preferredId) {
  detail::InputState& s = S();
  // The device reused a finger that was never lifted here. The old touch is canceled first, so
  // whoever follows it learns that it ended; it remains listed this frame, so the new one gets a
  // different id.
  if (_fingerIds.count(deviceFinger) != 0) FingerEnd(deviceFinger, position, true);
  // The lowest id no listed touch uses (touches that ended this frame are still listed).
  auto taken = [&](int id) {
    return std::any_of(s.touches.begin(), s.touches.end(),
                       [&](const Touch& t) { return t.fingerId == id; });
  };
  // With touches 0 and 1 listed, a device finger gets 2, even if 0 ended this frame. An injected
  // finger 5 keeps 5 if that is free, otherwise the search starts from 0.
  int id = preferredId >= 0 && !taken(preferredId) ? preferredId : 0;
  while (taken(id)) ++id;
  _fingerIds[deviceFinger] = id;
  // Inserting at the lower bound keeps the list sorted by id, the order that Input::touches
  // promises.
  const auto at = std::lower_bound(s.touches.begin(), s.touches.end(), id,
                                   [](const Touch& t, int v) { return t.fingerId < v; });
  s.touches.insert(at, Touch{id, position, vec2(0.0f), TouchPhase::Began});
  s.pointerEvents.push_back({PointerEvent::Type::Down, id, position});
}

void InputSystem::FingerMove(int64_t deviceFinger, vec2 position) {
  detail::InputState& s = S();
  const auto found = _fingerIds.find(deviceFinger);
  // Moves of a finger with no recorded press, or one already ended, are ignored.
  if (found == _fingerIds.end()) return;
  for (Touch& t : s.touches) {
    if (t.fingerId != found->second) continue;
    // An unchanged position adds no event and leaves the touch Stationary.
    if (t.position == position) return;
    t.deltaPosition += position - t.position;
    t.position = position;
    // A touch that began this frame stays Began even if it has moved, so game code polling phases
    // doesn't miss the press.
    if (t.phase == TouchPhase::Stationary) t.phase = TouchPhase::Moved;
    s.pointerEvents.push_back({PointerEvent::Type::Move, t.fingerId, position});
    return;
  }
}

void InputSystem::FingerEnd(int64_t deviceFinger, vec2 position, bool canceled) {
  detail::InputState& s = S();
  const auto found = _fingerIds.find(deviceFinger);
  if (found == _fingerIds.end()) return;
  const int id = found->second;
  // The mapping goes at once, so later moves of this finger find nothing, but the touch itself
  // stays listed until the next BeginFrame.
  _fingerIds.erase(found);
  for (Touch& t : s.touches) {
    if (t.fingerId != id) continue;
    // A cancel keeps the last known position, because InjectTouchCancel supplies none; the pointer
    // event below therefore uses t.position.
    if (!canceled) {
      t.deltaPosition += position - t.position;
      t.position = position;
    }
    t.phase = canceled ? TouchPhase::Canceled : TouchPhase::Ended;
    s.pointerEvents.push_back(
        {canceled ? PointerEvent::Type::Cancel : PointerEvent::Type::Up, id, t.position});
    return;
  }
}

// Injection.

void InputSystem::InjectKeyDown(KeyCode key) {
  _queue.push_back({RawEvent::Kind::KeyDown, static_cast<int>(key)});
}
void InputSystem::InjectKeyUp(KeyCode key) {
  _queue.push_back({RawEvent::Kind::KeyUp, static_cast<int>(key)});
}
// The true in the down field tells Apply to try fingerId as the touch id; events from SDL leave it
// false and take the lowest free one.
void InputSystem::InjectTouchDown(int fingerId, vec2 position) {
  _queue.push_back({RawEvent::Kind::FingerDown, fingerId, true, vec3(position, 0.0f)});
}
void InputSystem::InjectTouchMove(int fingerId, vec2 position) {
  _queue.push_back({RawEvent::Kind::FingerMove, fingerId, true, vec3(position, 0.0f)});
}
void InputSystem::InjectTouchUp(int fingerId, vec2 position) {
  _queue.push_back({RawEvent::Kind::FingerUp, fingerId, false, vec3(position, 0.0f)});
}
void InputSystem::InjectTouchCancel(int fingerId) {
  _queue.push_back({RawEvent::Kind::FingerCancel, fingerId});
}
void InputSystem::InjectMouseMove(vec2 position) {
  _queue.push_back({RawEvent::Kind::MouseMove, 0, false, vec3(position, 0.0f)});
}
void InputSystem::InjectMouseButton(int button, bool down, vec2 position) {
  _queue.push_back({RawEvent::Kind::MouseButton, button, down, vec3(position, 0.0f)});
}
// Changes only the reported state: no device is opened, so RumbleGamepad still returns false
// unless a real pad has set the rumbler.
void InputSystem::InjectGamepadConnected(bool connected, GamepadLayout layout) {
  _queue.push_back({RawEvent::Kind::PadConnected, static_cast<int>(layout), connected});
}
void InputSystem::InjectGamepadAxis(GamepadAxis axis, float value) {
  _queue.push_back({RawEvent::Kind::PadAxis, static_cast<int>(axis), false, vec3(value, 0, 0)});
}
void InputSystem::InjectGamepadButton(GamepadButton button, bool down) {
  _queue.push_back({RawEvent::Kind::PadButton, static_cast<int>(button), down});
}
void InputSystem::InjectAcceleration(vec3 acceleration) {
  _queue.push_back({RawEvent::Kind::Acceleration, 0, false, acceleration});
}
// Queued like input, so it takes effect in the next ReadInput, after the events queued before it.
void InputSystem::SetScreenSize(vec2 pixels) {
  _queue.push_back({RawEvent::Kind::ScreenSize, 0, false, vec3(pixels, 0.0f)});
}

// SDL.

vec2 InputSystem::FromWindow(float x, float y, unsigned windowId) const {
  SDL_Window* window = SDL_GetWindowFromID(windowId);
  if (window == nullptr) window = SDL_GL_GetCurrentWindow();
  // With no window to measure, x and y are taken as pixels already and y is flipped within the
  // current screen size.
  if (window == nullptr) return {x, S().screenSize.y - y};
  int w = 0, h = 0, pw = 0, ph = 0;
  SDL_GetWindowSize(window, &w, &h);
  SDL_GL_GetDrawableSize(window, &pw, &ph);
  // Window units and drawable pixels differ on high-density displays. For a 640 x 360 window with
  // a 1280 x 720 drawable, the point (100, 50) from the top left becomes (200, 620) from the
  // bottom left. The guards avoid dividing by a zero size.
  const float sx = w > 0 ? static_cast<float>(pw) / static_cast<float>(w) : 1.0f;
  const float sy = h > 0 ? static_cast<float>(ph) / static_cast<float>(h) : 1.0f;
  return {x * sx, static_cast<float>(ph) - y * sy};
}

void InputSystem::RefreshScreenSize() {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  if (window == nullptr) return;
  int pw = 0, ph = 0, w = 0, h = 0;
  SDL_GL_GetDrawableSize(window, &pw, &ph);
  SDL_GetWindowSize(window, &w, &h);
  if (pw > 0 && ph > 0) S().screenSize = vec2(static_cast<float>(pw), static_cast<float>(ph));
  if (pw > 0 && w > 0)
    S().pixelRatio = std::max(1.0f, static_cast<float>(pw) / static_cast<float>(w));
}

void InputSystem::HandleSdlEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
      // Auto-repeat is dropped here; otherwise a repeat landing in the same frame as its press
      // would make PressedAgain hold up the queue.
      if (event.key.repeat == 0) _queue.push_back({RawEvent::Kind::KeyDown, event.key.keysym.sym});
      break;
    case SDL_KEYUP:
      _queue.push_back({RawEvent::Kind::KeyUp, event.key.keysym.sym});
      break;
    case SDL_MOUSEMOTION:
      // SDL also reports touches as made-up mouse events. The finger events are handled below, so
      // taking these too would count each tap twice.
      if (event.motion.which == SDL_TOUCH_MOUSEID) break;
      InjectMouseMove(FromWindow(static_cast<float>(event.motion.x),
                                 static_cast<float>(event.motion.y), event.motion.windowID));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (event.button.which == SDL_TOUCH_MOUSEID) break;
      int button = -1;
      // SDL numbers the middle button before the right one, so the codes are mapped by name. Other
      // buttons keep -1 and are dropped.
      if (event.button.button == SDL_BUTTON_LEFT) button = 0;
      if (event.button.button == SDL_BUTTON_RIGHT) button = 1;
      if (event.button.button == SDL_BUTTON_MIDDLE) button = 2;
      if (button < 0) break;
      InjectMouseButton(button, event.type == SDL_MOUSEBUTTONDOWN,
                        FromWindow(static_cast<float>(event.button.x),
                                   static_cast<float>(event.button.y), event.button.windowID));
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // The reverse case: a touch that SDL made from the mouse, which already becomes a touch
      // through the left button in Apply.
      if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
      // Finger positions are 0..1 of the window; the drawable is what the UI measures in.
      SDL_Window* window = SDL_GetWindowFromID(event.tfinger.windowID);
      if (window == nullptr && SDL_WasInit(SDL_INIT_VIDEO) != 0) window = SDL_GL_GetCurrentWindow();
      vec2 size = S().screenSize;
      if (window != nullptr) {
        int pw = 0, ph = 0;
        SDL_GL_GetDrawableSize(window, &pw, &ph);
        size = vec2(static_cast<float>(pw), static_cast<float>(ph));
      }
      // SDL measures y downwards, so it is flipped: at 1280 x 720, (0.5, 0.25) becomes (640, 540).
      const vec3 position(event.tfinger.x * size.x, (1.0f - event.tfinger.y) * size.y, 0.0f);
      // SDL finger ids are unique among the fingers down; keep them non-negative (the mouse is -1).
      const int64_t finger =
          event.tfinger.fingerId < 0 ? -event.tfinger.fingerId - 2 : event.tfinger.fingerId;
      RawEvent e{RawEvent::Kind::FingerMove, 0, false, position};
      if (event.type == SDL_FINGERDOWN) e.kind = RawEvent::Kind::FingerDown;
      if (event.type == SDL_FINGERUP) e.kind = RawEvent::Kind::FingerUp;
      // Device finger ids can exceed an int; pending fingers are remapped to ids in ReadInput.
      e.code = static_cast<int>(finger & 0x3fffffff);
      _queue.push_back(e);
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
      // One pad is used at a time; another one plugged in while it is open is not opened.
      if (_gamepad == nullptr && _options.openDevices) {
        if (SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which)) {
          _gamepad = pad;
          _gamepadInstance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
          const char* name = SDL_GameControllerName(pad);
          Log::Info(std::string("Game controller connected: ") + (name != nullptr ? name : "?"));
          // The callback keeps the raw pad pointer, so it must be cleared whenever the pad is
          // closed.
          S().rumbler = [pad](const GamepadRumble& r) {
            if (SDL_GameControllerHasRumble(pad) == SDL_FALSE) return false;
            // Relies on RumbleGamepad having clamped the strengths to 0..1: 1.0 gives 65535, the
            // most a Uint16 holds, and anything larger would not fit.
            const auto motor = [](float v) { return static_cast<Uint16>(v * 65535.0f); };
            return SDL_GameControllerRumble(pad, motor(r.low), motor(r.high),
                                            static_cast<Uint32>(r.seconds * 1000.0f)) == 0;
          };
          InjectGamepadConnected(true, LayoutOf(pad));
        }
      }
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (_gamepad != nullptr && event.cdevice.which == _gamepadInstance) {
        SDL_GameControllerClose(static_cast<SDL_GameController*>(_gamepad));
        _gamepad = nullptr;
        // Clearing the instance id stops late axis and button events of the closed pad from
        // matching.
        _gamepadInstance = -1;
        S().rumbler = nullptr;
        InjectGamepadConnected(false);
      }
      break;
    case SDL_CONTROLLERAXISMOTION:
      if (event.caxis.which == _gamepadInstance) {
        // The raw range is lopsided, -32768 to 32767, so the lowest value would come out slightly
        // below -1 without the clamp.
        const float v = std::clamp(static_cast<float>(event.caxis.value) / 32767.0f, -1.0f, 1.0f);
        InjectGamepadAxis(static_cast<GamepadAxis>(event.caxis.axis), v);
      }
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (event.cbutton.which == _gamepadInstance) {
        InjectGamepadButton(static_cast<GamepadButton>(event.cbutton.button),
                            event.type == SDL_CONTROLLERBUTTONDOWN);
      }
      break;
    default:
      break;
  }
}

void InputSystem::OpenDevices() {
#ifdef __EMSCRIPTEN__
  // The browser's accelerometer is the page's device orientation: the page hands over its last
  // reading now (or says the device can tilt once allowed), and every later one as it comes.
  EM_ASM({
    if (Module.gameReportTilt) Module.gameReportTilt();
  });
#endif
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR) != 0) {
    Log::Warning(std::string("No game controllers or sensors: ") + SDL_GetError());
    _options.openDevices = false;
    return;
  }
  // Controllers already plugged in announce themselves with SDL_CONTROLLERDEVICEADDED.
  for (int i = 0; i < SDL_NumSensors(); ++i) {
    if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
    if (SDL_Sensor* sensor = SDL_SensorOpen(i)) {
      _accelerometer = sensor;
      S().accelerometer = true;
      break;
    }
  }
}

void InputSystem::CloseDevices() {
  // Leaves SDL alone when this object started no subsystems; SDL counts starts and quits, so an
  // extra quit could end someone else's use.
  if (!_options.openDevices) return;
  if (_gamepad != nullptr) SDL_GameControllerClose(static_cast<SDL_GameController*>(_gamepad));
  S().rumbler = nullptr;
  if (_accelerometer != nullptr) SDL_SensorClose(static_cast<SDL_Sensor*>(_accelerometer));
  _gamepad = nullptr;
  _accelerometer = nullptr;
  // Comes after the pad and sensor are closed, since their handles are no longer valid once the
  // subsystems have shut down.
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR);
}

}  // namespace engine
