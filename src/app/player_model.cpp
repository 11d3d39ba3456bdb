#include "app/player_model.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "airplane/aeroplane_controller.h"
#include "airplane/airplane_user_control.h"
#include "app/self_playing_pilot.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input_system.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "game_state/game_model.h"
#include "population/pickup_sphere.h"

using engine::KeyCode;
using engine::vec2;
using engine::vec3;

namespace {
// The buttons a player presses on the way into a flight and after a failure, and the box ticked.
constexpr const char* kButtons[] = {"AcceptButton", "PlayButton", "ReviveButton"};
constexpr float kPressPause = 1.2f;
// Off the aim by more than this (in half-screens) the player steers.
constexpr float kAimBand = 0.06f;
// Longest a key is held before it is let go for a moment.
constexpr float kLongestHold = 0.8f;
constexpr float kReleaseGap = 0.2f;
constexpr float kLowAltitude = 14.0f;
constexpr float kCruiseAltitude = 45.0f;
// Where the nose points, on screen: the point this far ahead of the plane.
constexpr float kNoseAhead = 150.0f;

const KeyCode kKeyCodes[4] = {KeyCode::Left, KeyCode::Right, KeyCode::Up, KeyCode::Down};
}  // namespace

void PlayerModel::OnFirstActivated() {
  sceneObject().SetSurvivesLoads();
  engine::Log::Info("Player model: at the keys");
}

PlayerModel::Sight PlayerModel::Look() const {
  Sight sight;
  sight.time = engine::Time::realTime();
  const AirplaneUserControl* control = engine::FindFirst<AirplaneUserControl>();
  const engine::Camera* camera = engine::Camera::main();
  if (control == nullptr || !control->isActiveAndEnabled() || control->airplane() == nullptr ||
      camera == nullptr || engine::Time::timeScale() < 1.0f) {
    return sight;
  }
  sight.flying = true;
  sight.altitude = control->airplane()->Altitude();
  const vec2 screen = engine::Input::screenSize();
  const vec2 half = screen * 0.5f;
  const engine::Transform& plane = control->transform();
  const vec3 nose =
      camera->WorldToScreenPoint(plane.position() + plane.forward() * kNoseAhead, screen);
  // The needed pickup nearest the nose on screen, among those in view and not lost in the haze.
  float best = std::numeric_limits<float>::max();
  for (PickupSphere* pickup : engine::FindAll<PickupSphere>()) {
    if (pickup->activated() || pickup->isDestroyed()) continue;
    const auto k = static_cast<size_t>(std::clamp(pickup->PickupIndex, 0, 2));
    if (GameModel::CurrentPickups[k] >= GameModel::NeededPickups[k]) continue;
    const vec3 at = camera->WorldToScreenPoint(pickup->transform().position(), screen);
    if (at.z <= 0.0f || at.z > SIGHT_DISTANCE) continue;
    if (at.x < 0.0f || at.x > screen.x || at.y < 0.0f || at.y > screen.y) continue;
    const vec2 offset = (vec2(at) - vec2(nose)) / half;
    if (glm::length(offset) < best) {
      best = glm::length(offset);
      sight.pickupSeen = true;
      sight.pickup = offset;
    }
  }
  // The edge pointer, where the interface draws it.
  if (engine::SceneObject* arrow = engine::FindObject("PickupMarkerArrow");
      arrow != nullptr && arrow->activeInHierarchy()) {
    if (const auto* rect = arrow->GetComponent<engine::RectTransform>()) {
      sight.pointerShown = true;
      sight.pointer = rect->anchoredPosition() / vec2(640.0f, 360.0f);
    }
  }
  return sight;
}

void PlayerModel::Hold(KeyCode key, bool held) {
  auto* input = engine::Engine::Current().GetSystem<engine::InputSystem>();
  for (int i = 0; i < 4; ++i) {
    if (kKeyCodes[i] != key || _keys[i] == held) continue;
    _keys[i] = held;
    if (input == nullptr) return;
    if (held) {
      input->InjectKeyDown(key);
    } else {
      input->InjectKeyUp(key);
    }
  }
}

void PlayerModel::Decide(const Sight& sight) {
  const float now = engine::Time::realTime();
  int roll = 0;
  int pitch = 0;
  if (sight.flying) {
    if (sight.pickupSeen) {
      if (sight.pickup.x > kAimBand) roll = 1;
      if (sight.pickup.x < -kAimBand) roll = -1;
      if (sight.pickup.y > kAimBand) pitch = -1;
      if (sight.pickup.y < -kAimBand) pitch = 1;
    } else if (sight.pointerShown) {
      // Turn the way the pointer shows; straight down (behind) keeps the last turn going.
      const vec2 p = sight.pointer;
      if (std::abs(p.x) > 0.3f)
        roll = p.x > 0.0f ? 1 : -1;
      else if (p.y < 0.0f)
        roll = _lastTurn;
      if (p.y > 0.5f && std::abs(p.x) < 0.6f) pitch = -1;
    } else if (sight.altitude < kCruiseAltitude) {
      pitch = -1;
    }
    if (sight.altitude < kLowAltitude) pitch = -1;
    if (pitch == 1 && sight.altitude < kLowAltitude * 2.0f) pitch = 0;
  }
  if (roll != 0) _lastTurn = roll;
  // A key held for long is let go for a moment, then pressed again if still needed.
  auto pulse = [now](int wanted, int& current, float& since) {
    if (wanted != current) {
      current = wanted;
      since = now;
    } else if (current != 0 && now - since > kLongestHold) {
      if (now - since > kLongestHold + kReleaseGap) since = now;
      return 0;
    }
    return current;
  };
  const int r = pulse(roll, _rollKey, _rollSince);
  const int p = pulse(pitch, _pitchKey, _pitchSince);
  Hold(KeyCode::Left, r < 0);
  Hold(KeyCode::Right, r > 0);
  Hold(KeyCode::Up, p < 0);
  Hold(KeyCode::Down, p > 0);
}

void PlayerModel::PressButtons() {
  if (engine::Time::realTime() < _nextPress) return;
  if (SelfPlayingPilot::TickBox("ConsentToggle")) {
    _nextPress = engine::Time::realTime() + kPressPause;
    return;
  }
  for (const char* name : kButtons) {
    if (SelfPlayingPilot::PressButton(name)) {
      engine::Log::Info(std::string("Player model: pressed ") + name);
      _nextPress = engine::Time::realTime() + kPressPause;
      return;
    }
  }
}

void PlayerModel::OnFrame() {
  PressButtons();
  _seen.push_back(Look());
  const float now = engine::Time::realTime();
  if (now < _nextDecision) return;
  _nextDecision = now + DECISION_SECONDS;
  // Act on the latest sight that is at least a reaction time old.
  while (_seen.size() > 1 && now - _seen[1].time >= REACTION_SECONDS) _seen.pop_front();
  if (now - _seen.front().time >= REACTION_SECONDS) Decide(_seen.front());
}
