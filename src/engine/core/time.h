#pragma once

#include <cstdint>

namespace engine {

// The engine's clocks, read by game code through static calls. Game time is the sum of the
// frames' real deltas (each capped at 1/3 s) times the time scale; it stands still at time scale 0.
// Real time is the platform clock since start (a manual clock in tests and headless runs).
// Inside a physics-step callback or a contact callback, gameTime() is the time of that step and
// deltaTime() is the fixed step.
class Time {
 public:
  static float gameTime();
  static float deltaTime();
  static float realTime();
  static float realDeltaTime();
  static float timeSinceSceneLoad();
  static float timeScale();
  // Negative values are treated as 0.
  static void SetTimeScale(float scale);
  // The player's game speed: a second factor on game time, beside the time scale that the game's
  // own moments (pause, slow motion, the run-downs) write, so that those compose with it and a
  // time scale of 1 means "at the player's speed". Kept within 0.1..1; 1 at start.
  static float gameSpeed();
  static void SetGameSpeed(float speed);
  static float fixedStep();
  // The game time between physics steps; values below 0.0001 s are raised to it.
  static void SetFixedStep(float seconds);
  static uint64_t frameCount();
  static bool inPhysicsStep();
  // How far game time has run past the last physics step, in steps (0 to 1): where a pose drawn
  // between two steps lies between them.
  static float stepFraction();

  // Longest real frame that counts towards game time.
  static constexpr double kMaxFrameDelta = 1.0 / 3.0;
  static constexpr double kDefaultFixedStep = 0.02;
};

// The values behind Time; owned by the Engine.
struct TimeState {
  double gameTime = 0.0;
  double gameDelta = 0.0;
  double realTime = 0.0;
  double realDelta = 0.0;
  double sceneLoadGameTime = 0.0;
  double timeScale = 1.0;
  double gameSpeed = 1.0;
  double fixedStep = Time::kDefaultFixedStep;
  double fixedTime = 0.0;    // game time of the last physics step
  double accumulator = 0.0;  // game time not yet consumed by physics steps
  uint64_t frame = 0;
  bool inPhysicsStep = false;
};

}  // namespace engine
