#pragma once

#include <map>
#include <set>
#include <vector>

#include "engine/core/system.h"
#include "engine/input/input.h"

union SDL_Event;

namespace engine {

// The platform service behind Input: step 1 of every frame it turns the device events collected
// since the last frame into this frame's state (touches, keys, mouse, game controller,
// accelerometer), then updates the device bindings of the virtual input layer (VirtualInput).
//
// Events come from two places, applied in the order they arrived:
//  - SDL: the window's event listener hands every SDL_Event to HandleSdlEvent;
//  - tests and the self-playing pilot: the Inject... calls, which need no SDL at all.
//
// One exists at a time, added to the Engine before the UI system (which routes the pointer
// events read here in the same step).
class InputSystem : public EngineSystem {
 public:
  struct Options {
    // Open SDL's game controller and sensor subsystems (the windowed game; never in tests).
    bool openDevices = false;
    // Arrow keys/WASD and the left stick drive "Roll" and "Pitch", and so on
    // (VirtualInput::UseDesktopBindings).
    bool desktopBindings = true;
  };

  InputSystem();
  explicit InputSystem(Options options);
  ~InputSystem() override;
  InputSystem(const InputSystem&) = delete;
  InputSystem& operator=(const InputSystem&) = delete;

  void ReadInput() override;

  // Takes one SDL event (keyboard, mouse, touch, game controller, sensor, window size); others
  // are ignored. Call it from the window's event listener.
  void HandleSdlEvent(const SDL_Event& event);

  // Whether events wait for the next frame (a repeated press held back from this one): a loop
  // that sleeps until input arrives must not sleep while this is true.
  bool HasPendingEvents() const { return !_queue.empty(); }

  // Injected events, applied at the next ReadInput in the order given. Positions as in Input
  // (pixels, y up).
  void InjectKeyDown(KeyCode key);
  void InjectKeyUp(KeyCode key);
  // `fingerId` names the finger in the calls that follow; it is also its touch id when no listed
  // touch has that id (else the lowest free id is used).
  void InjectTouchDown(int fingerId, vec2 position);
  void InjectTouchMove(int fingerId, vec2 position);
  void InjectTouchUp(int fingerId, vec2 position);
  void InjectTouchCancel(int fingerId);
  // The mouse; its left button is touch 0.
  void InjectMouseMove(vec2 position);
  void InjectMouseButton(int button, bool down, vec2 position);
  void InjectGamepadConnected(bool connected, GamepadLayout layout = GamepadLayout::Xbox);
  void InjectGamepadAxis(GamepadAxis axis, float value);
  void InjectGamepadButton(GamepadButton button, bool down);
  void InjectAcceleration(vec3 acceleration);  // also makes the accelerometer available
  void SetScreenSize(vec2 pixels);

 private:
  struct RawEvent {
    enum class Kind {
      KeyDown,
      KeyUp,
      FingerDown,
      FingerMove,
      FingerUp,
      FingerCancel,
      MouseMove,
      MouseButton,
      PadConnected,
      PadAxis,
      PadButton,
      Acceleration,
      ScreenSize
    };
    Kind kind;
    int code = 0;  // key, button, axis, device finger id
    bool down = false;
    vec3 value{0.0f};  // position (xy), axis value (x), acceleration
  };

  // Whether `event` presses a key or button a second time in the frame being read.
  static bool PressedAgain(const RawEvent& event);
  // Takes `event` for an armed capture (Input::BeginCapture); true when it goes no further.
  bool Capture(const RawEvent& event);
  void Apply(const RawEvent& event);
  void FingerDown(int64_t deviceFinger, vec2 position, int preferredId);
  void FingerMove(int64_t deviceFinger, vec2 position);
  void FingerEnd(int64_t deviceFinger, vec2 position, bool canceled);
  void OpenDevices();
  void CloseDevices();
  vec2 FromWindow(float x, float y, unsigned windowId) const;
  void RefreshScreenSize();

  // A stick direction counts as a captured press past kCapturePush, and the stick reads centred
  // until it is back inside kCaptureRelease.
  static constexpr float kCapturePush = 0.6f;
  static constexpr float kCaptureRelease = 0.3f;
  std::set<int> _heldAxes;
  Options _options;
  std::vector<RawEvent> _queue;
  std::map<int64_t, int> _fingerIds;  // device finger (or kMouseFinger) -> game touch id
  void* _gamepad = nullptr;           // SDL_GameController*
  int _gamepadInstance = -1;
  void* _accelerometer = nullptr;  // SDL_Sensor*
};

}  // namespace engine
