#include "engine/core/time.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"

namespace engine {

namespace {
TimeState& State() {
  return Engine::Current().time();
}
}  // namespace

float Time::gameTime() {
  const TimeState& t = State();
  return static_cast<float>(t.inPhysicsStep ? t.fixedTime : t.gameTime);
}
float Time::deltaTime() {
  const TimeState& t = State();
  return static_cast<float>(t.inPhysicsStep ? t.fixedStep : t.gameDelta);
}
float Time::realTime() {
  return static_cast<float>(State().realTime);
}
float Time::realDeltaTime() {
  return static_cast<float>(State().realDelta);
}
float Time::timeSinceSceneLoad() {
  const TimeState& t = State();
  return static_cast<float>(t.gameTime - t.sceneLoadGameTime);
}
float Time::timeScale() {
  return static_cast<float>(State().timeScale);
}
void Time::SetTimeScale(float scale) {
  State().timeScale = std::max(0.0f, scale);
}
float Time::gameSpeed() {
  return static_cast<float>(State().gameSpeed);
}
void Time::SetGameSpeed(float speed) {
  State().gameSpeed = std::isfinite(speed) ? std::clamp(speed, 0.1f, 1.0f) : 1.0f;
}
float Time::fixedStep() {
  return static_cast<float>(State().fixedStep);
}
void Time::SetFixedStep(float seconds) {
  State().fixedStep = std::max(0.0001f, seconds);
}
uint64_t Time::frameCount() {
  return State().frame;
}
float Time::stepFraction() {
  const TimeState& t = State();
  if (t.fixedStep <= 0.0) return 0.0f;
  return static_cast<float>(std::clamp(t.accumulator / t.fixedStep, 0.0, 1.0));
}

bool Time::inPhysicsStep() {
  return State().inPhysicsStep;
}

}  // namespace engine
