#pragma once

// The player's steering options beside ControlsPrefs, kept in the settings store: how far a full
// stick (keys, pad, mouse or the touch joystick) steers, and whether the aim assist helps the
// nose onto a needed pickup. Read from the store on every call (a handful of reads a step from a
// cached store), written at once.
class SteeringPrefs {
 public:
  SteeringPrefs() = delete;

  static constexpr const char* STEERING_SENSITIVITY = "STEERING_SENSITIVITY";
  static constexpr const char* AIM_ASSIST = "AIM_ASSIST";

  static constexpr int MAX_SENSITIVITY = 100;
  static constexpr int DEFAULT_SENSITIVITY = 50;

  // 0..MAX_SENSITIVITY; a stored value out of range reads as the nearest.
  static int Sensitivity();
  static void SetSensitivity(int value);
  // The share of the full attitude (80 degrees of bank or pitch) a full stick asks for: a quarter
  // at 0, five eighths at the default and all of it at the top.
  static float StickScale();
  static float StickScaleFor(int sensitivity);

  // On unless the player switched it off (stored 0).
  static bool AimAssist();
  static void SetAimAssist(bool on);
};
