#pragma once

#include <array>

// The player's accessibility choices, kept in the settings store:
//  - GAME_SPEED: how fast a flight runs, in percent of full speed (100, 85, 70); slower flights
//    give more time to react, and the game's own slow-motion moments run on top of it;
//  - UI_SCALE: the size of every text and control of the menus, the HUD and the cards, in percent
//    (100, 125, 150);
//  - REDUCED_MOTION: 1 leaves out the film noise, the field-of-view kick, camera shake and
//    full-screen flashes, and turns long colour fades into short cross-fades;
//  - HAPTICS: 0 keeps the pad's motors (and a phone's vibration) still.
// A first start has the defaults (100, 100, off, on). A stored value that is not one of the
// choices reads as the nearest one (a speed of 10 as 70, a size of 400 as 150, a switch of 7 as
// on), with a warning in the log.
class AccessSettings {
 public:
  static constexpr const char* GAME_SPEED = "GAME_SPEED";
  static constexpr const char* UI_SCALE = "UI_SCALE";
  static constexpr const char* REDUCED_MOTION = "REDUCED_MOTION";
  static constexpr const char* HAPTICS = "HAPTICS";
  static constexpr std::array<int, 3> GAME_SPEEDS{100, 85, 70};
  static constexpr std::array<int, 3> UI_SCALES{100, 125, 150};

  static int GameSpeedPercent();
  static float GameSpeed() { return static_cast<float>(GameSpeedPercent()) / 100.0f; }
  static int UiScalePercent();
  static float UiScale() { return static_cast<float>(UiScalePercent()) / 100.0f; }
  static bool ReducedMotion();
  static bool Haptics();

  // Each stores the choice (the nearest allowed one) and applies what is global at once: the
  // interface size to every canvas, haptics to the pad's rumble. The game speed is applied by the
  // flight (GameSpeedController), reduced motion by the effects that read it.
  static void SetGameSpeedPercent(int percent);
  static void SetUiScalePercent(int percent);
  static void SetReducedMotion(bool on);
  static void SetHaptics(bool on);

  // Applies the stored interface size and haptics (start-up).
  static void Apply();

  // The allowed choice nearest to `value`.
  static int Nearest(const std::array<int, 3>& choices, int value);
};
