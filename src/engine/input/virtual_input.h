#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/input/input_source.h"
#include "engine/input/key_code.h"

namespace engine {

// A named axis that a component registers and sets (the touch joystick, the tilt component).
class VirtualAxis {
 public:
  explicit VirtualAxis(std::string name) : _name(std::move(name)) {}
  const std::string& name() const { return _name; }
  float GetValue() const { return _value; }
  void Update(float value) { _value = value; }

 private:
  std::string _name;
  float _value = 0.0f;
};

// A named button that a component registers and presses (an on-screen button).
class VirtualButton {
 public:
  explicit VirtualButton(std::string name) : _name(std::move(name)) {}
  const std::string& name() const { return _name; }
  void Pressed();
  void Released();
  bool GetButton() const { return _held; }
  bool GetButtonDown() const;  // pressed in this frame
  bool GetButtonUp() const;    // released in this frame

 private:
  std::string _name;
  bool _held = false;
  uint64_t _downFrame = 0;  // Input::frame() of the last press, +1 (0: never)
  uint64_t _upFrame = 0;
};

// The virtual input layer: named axes and buttons that game code reads by name, whoever feeds
// them. Two kinds of feeders add up:
//  - registered virtual axes and buttons, set by components (registered by name; a second
//    registration of a taken name is refused with a logged error);
//  - device bindings (keys, game controller), updated by the InputSystem every frame.
// An axis reads the registered axis's value plus its bindings' value (the bindings together are
// limited to -1..1; the registered value is passed as it was set); a name that nothing feeds
// reads 0. A button is held when its virtual button or any bound key or pad
// button is held. The layer is static: it outlives scenes, and components unregister what they
// registered when they are disabled.
class VirtualInput {
 public:
  static bool RegisterVirtualAxis(const std::shared_ptr<VirtualAxis>& axis);
  static bool RegisterVirtualButton(const std::shared_ptr<VirtualButton>& button);
  static void UnRegisterVirtualAxis(std::string_view name);
  static void UnRegisterVirtualButton(std::string_view name);
  // Only registered axes and buttons count; device bindings don't make a name exist.
  static bool AxisExists(std::string_view name);
  static bool ButtonExists(std::string_view name);
  // The registered axis of that name, or nullptr.
  static std::shared_ptr<VirtualAxis> VirtualAxisReference(std::string_view name);

  static float GetAxis(std::string_view name);
  static bool GetButton(std::string_view name);
  static bool GetButtonDown(std::string_view name);
  static bool GetButtonUp(std::string_view name);

  // Sets a registered axis or presses a registered button; an unknown name is logged and ignored.
  static void SetAxis(std::string_view name, float value);
  static void SetButtonDown(std::string_view name);
  static void SetButtonUp(std::string_view name);

  // Device bindings. An axis binding of two keys reads -1 / +1 while one is held, eased in over
  // about a second of real time and back out faster (a key would otherwise slam the stick); a
  // pad axis reads the stick past a dead zone through a curve soft around the centre, times
  // `scale` (virtual_input_easing.h).
  static void BindKeys(std::string_view axis, KeyCode negative, KeyCode positive);
  static void BindGamepadAxis(std::string_view axis, GamepadAxis padAxis, float scale = 1.0f);
  // The mouse's vertical movement, in `scale` per pixel per frame (y up).
  static void BindMouseY(std::string_view axis, float scale = 0.1f);
  static void BindKey(std::string_view button, KeyCode key);
  static void BindGamepadButton(std::string_view button, GamepadButton padButton);
  // The same from any device: an axis between two sources (keys and pad buttons eased as keys,
  // a pad axis direction read as its travel), and a button from one (a pad axis direction is
  // held past half its travel). Empty sources bind nothing.
  static void BindSources(std::string_view axis, InputSource negative, InputSource positive);
  static void BindSource(std::string_view button, InputSource source);
  static void ClearBindings();
  // The game's desktop controls, beside the touch joystick:
  //   "Roll"    Left/A -1, Right/D +1, left stick x;
  //   "Pitch"   Up/W -1 (nose up, as pushing the joystick up), Down/S +1, left stick y;
  //   "Yaw"     Q -1, E +1, right stick x;
  //   "Mouse Y" the mouse's vertical movement;
  //   "Brakes"  Space, Left Shift, pad B or left shoulder;
  //   "Pause"   Escape, P, pad Start (the flight's pause, which the player may move);
  //   "Cancel"  Escape, the phone's back key, pad Back or Start (the menus' back, never moved).
  static void UseDesktopBindings();
  // Only the menus' "Cancel", for a game that binds the flight's names itself.
  static void BindMenuKeys();

  // Called by the InputSystem in step 1, after the devices were read: recomputes the bindings.
  static void UpdateBindings(float realDelta);
  // Forgets every registration and binding (tests).
  static void Reset();
};

}  // namespace engine
