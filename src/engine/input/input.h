#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/input_source.h"
#include "engine/input/key_code.h"

namespace engine {

// Screen positions in input are pixels of the drawable with the origin at the bottom-left corner
// and y growing upwards (the UI's screen space too; the painter flips y itself).

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen. On the desktop the left mouse button held down is the touch with id 0.
struct Touch {
  int fingerId = 0;  // small and stable while the finger is down: the lowest id free at press
  vec2 position{0.0f};
  vec2 deltaPosition{0.0f};  // moved since the previous frame
  TouchPhase phase = TouchPhase::Began;
};

// A press, move or release of one pointer (a finger, or the mouse as touch 0), in the order they
// happened during the last frame. The UI routes these, so a tap that starts and ends between two
// frames is still a press and a release.
struct PointerEvent {
  enum class Type { Down, Move, Up, Cancel };
  Type type = Type::Down;
  int pointerId = 0;
  vec2 position{0.0f};
};

// A shake of the game controller: the strengths of its low- and high-frequency motors (0..1)
// for `seconds`.
struct GamepadRumble {
  float low = 0.0f;
  float high = 0.0f;
  float seconds = 0.0f;
};

// What the devices said for this frame, read by game code. Filled in step 1 of the frame by the
// InputSystem (from SDL, or from a test's injected events); stays the same until the next frame's
// step 1. With no InputSystem everything reads as idle.
class Input {
 public:
  // Current touches, ordered by id. A touch that ended stays listed, with phase Ended or
  // Canceled, in the frame in which it ended.
  static const std::vector<Touch>& touches();
  static int touchCount();
  // The touch at `index` of touches(); an index out of range yields a touch at the origin with
  // phase Canceled (asserts in debug builds).
  static const Touch& GetTouch(int index);
  // The touch with this id, or nullptr.
  static const Touch* FindTouch(int fingerId);
  static const std::vector<PointerEvent>& pointerEvents();

  // Held now / went down this frame / went up this frame.
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static bool anyKeyDown();

  // Mouse buttons: 0 left, 1 right, 2 middle.
  static vec2 mousePosition();
  // A mouse has moved or clicked since input started (false on phones and in most tests).
  static bool mousePresent();
  static vec2 mouseDelta();  // pixels moved this frame, y up
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);

  // The first connected game controller; everything reads 0 when none is connected.
  static bool gamepadConnected();
  static float GetGamepadAxis(GamepadAxis axis);
  static bool GetGamepadButton(GamepadButton button);
  static bool GetGamepadButtonDown(GamepadButton button);
  // Whose labels the connected pad's buttons carry (Xbox when none is connected).
  static GamepadLayout gamepadLayout();
  // Shakes the connected pad, replacing a shake still going on, and in the browser the device
  // itself where it can vibrate. Returns false when nothing could shake (no pad, or one without
  // motors, and no vibration); the request is remembered either way (lastRumble, for tests).
  static bool RumbleGamepad(const GamepadRumble& rumble);
  static GamepadRumble lastRumble();
  static int rumbleCount();
  // The player's haptics switch: while off, RumbleGamepad shakes nothing (and returns false) but
  // still remembers the request. On at start.
  static void SetRumbleEnabled(bool enabled);
  static bool rumbleEnabled();

  // The accelerometer in units of standard gravity, in the device's axes (x to the right of the
  // screen, y up the screen, z out of the screen towards the viewer), pointing where gravity pulls:
  // a phone lying face up reads (0, 0, -1), held upright (0, -1, 0). Zero when there is none
  // (desktop).
  static vec3 acceleration();
  static bool accelerometerAvailable();

  // Takes the next press of a key, a pad button or a stick (pushed over half way) for a binding:
  // from the next frame read on, that press goes to TakeCapture instead of to the game (no
  // control, menu or flight sees it). A pointer press instead ends the capture with an empty
  // source (the player clicked elsewhere) and goes on to the UI as usual.
  static void BeginCapture();
  static void CancelCapture();
  static bool capturing();
  // The captured press once there is one (and the capture is over), else false.
  static bool TakeCapture(InputSource& source);

  // Size of the drawable in pixels (1280 x 720 until a window or a test says otherwise).
  static vec2 screenSize();
  // Drawable pixels per window point: 1 on most desktops, the device pixel ratio on a phone's
  // page or a high-density screen, where a finger's size is a number of points, not pixels.
  static float pixelRatio();

  // The number of the frame input was last read for. Things that "went down this frame" compare
  // against it; it equals Time::frameCount() from step 2 of a frame on, and is one ahead of it
  // during step 1 (when the UI delivers presses).
  static uint64_t frame();
};

}  // namespace engine
