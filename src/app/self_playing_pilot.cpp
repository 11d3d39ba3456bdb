#include "app/self_playing_pilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "airplane/aeroplane_controller.h"
#include "airplane/airplane_user_control.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/virtual_input.h"
#include "engine/ui/button.h"
#include "fuel/fuel_controller.h"
#include "game_state/game_model.h"
#include "population/pickup_item.h"
#include "population/pickup_sphere.h"

using engine::vec2;
using engine::vec3;

namespace {
// Buttons the pilot presses, in the order it looks for them. Pressing waits a moment after a
// scene starts and between presses, as a person would.
constexpr const char* kButtons[] = {"AcceptButton", "PlayButton", "ReviveButton", "ContinueButton"};
constexpr float kPressPause = 1.0f;
// Below this height the pilot climbs whatever it is after.
constexpr float kSafeAltitude = 18.0f;
constexpr float kLowFuel = 0.35f;
// A full deflection of the stick asks for this much bank or pitch (the pilot input's default).
constexpr float kFullDeflection = 80.0f * engine::kDegToRad;
}  // namespace

namespace {
// Moves the named stick axis: the one a control on screen registered, else one of the pilot's
// own, registered for as long as it needs one.
void SetStick(std::shared_ptr<engine::VirtualAxis>& own, const char* name, float value) {
  std::shared_ptr<engine::VirtualAxis> axis = engine::VirtualInput::VirtualAxisReference(name);
  if (!axis) {
    own = std::make_shared<engine::VirtualAxis>(name);
    engine::VirtualInput::RegisterVirtualAxis(own);
    axis = own;
  }
  axis->Update(value);
}
}  // namespace

bool SelfPlayingPilot::PressButton(const std::string& objectName) {
  for (engine::Button* button : engine::FindAll<engine::Button>()) {
    if (button->sceneObject().name() != objectName) continue;
    if (!button->isActiveAndEnabled() || !button->IsInteractable()) continue;
    button->Press();
    return true;
  }
  return false;
}

vec2 SelfPlayingPilot::SteerTowards(const vec3& position, const vec3& forward, const vec3& target,
                                    float altitude) {
  const vec3 to = target - position;
  const vec3 flatForward = engine::SafeNormalize({forward.x, 0.0f, forward.z});
  const vec3 flatTo = engine::SafeNormalize({to.x, 0.0f, to.z});
  vec2 stick{0.0f};
  if (flatForward != vec3(0.0f) && flatTo != vec3(0.0f)) {
    const vec3 right = glm::cross(engine::kUp, flatForward);
    const float headingError = std::atan2(glm::dot(flatTo, right), glm::dot(flatTo, flatForward));
    // Bank into the turn (right wing down is a positive roll), at most about 50 degrees.
    stick.x = std::clamp(headingError * 0.9f, -0.62f, 0.62f);
  }
  // Climb towards the target's height; nose down is a positive pitch.
  const float horizontal = std::max(8.0f, glm::length(vec2(to.x, to.z)));
  float climb = std::atan2(to.y, horizontal);
  climb = std::clamp(climb, -0.30f, 0.40f);
  if (altitude < kSafeAltitude) climb = std::max(climb, 0.35f * (1.0f - altitude / kSafeAltitude) + 0.05f);
  stick.y = std::clamp(-climb / kFullDeflection, -1.0f, 1.0f);
  return stick;
}

void SelfPlayingPilot::OnFirstActivated() {
  sceneObject().SetSurvivesLoads();
  engine::Log::Info("Autopilot: flying");
}

void SelfPlayingPilot::OnFrame() {
  const std::string& scene = engine::ActiveSceneName();
  if (scene != _lastScene) {
    _lastScene = scene;
    ++scenesSeen;
    if (scene == "Gameplay1") ++levelsStarted;
    _nextPressTime = engine::Time::realTime() + kPressPause;
    engine::Log::Info("Autopilot: in scene \"" + scene + "\" (level " +
                      std::to_string(GameModel::Level() + 1) + ")");
  }
  if (engine::Time::realTime() >= _nextPressTime) {
    for (const char* name : kButtons) {
      if (PressButton(name)) {
        ++buttonsPressed;
        engine::Log::Info(std::string("Autopilot: pressed ") + name);
        _nextPressTime = engine::Time::realTime() + kPressPause;
        break;
      }
    }
  }
  Fly();
}

bool SelfPlayingPilot::FindTarget(const vec3& from, vec3& target) const {
  float best = std::numeric_limits<float>::max();
  bool found = false;
  auto consider = [&](const engine::Component& pickup) {
    const float d = glm::distance(pickup.transform().position(), from);
    if (d < best) {
      best = d;
      target = pickup.transform().position();
      found = true;
    }
  };
  // The level's tank is the full fuel controller's when the scene has one; it refuels from every
  // quota pickup, needed or not. Without it the fuel pickups fill the simple tank.
  const FuelController* tank = engine::FindFirst<FuelController>();
  const bool lowOnFuel = (tank != nullptr ? tank->fuelAmount() : GameModel::Fuel) < kLowFuel;
  if (lowOnFuel && tank == nullptr) {
    for (PickupItem* item : engine::FindAll<PickupItem>()) consider(*item);
    if (found) return true;
  }
  for (PickupSphere* sphere : engine::FindAll<PickupSphere>()) {
    const auto kind = static_cast<size_t>(std::clamp(sphere->PickupIndex, 0, 2));
    const bool needed = GameModel::CurrentPickups[kind] < GameModel::NeededPickups[kind];
    if (needed || (lowOnFuel && tank != nullptr)) consider(*sphere);
  }
  return found;
}

void SelfPlayingPilot::Fly() {
  AirplaneUserControl* control = engine::FindFirst<AirplaneUserControl>();
  if (control == nullptr || !control->isActiveAndEnabled() || control->airplane() == nullptr) {
    SetStick(_ownRoll, AirplaneUserControl::ROLL_AXIS, 0.0f);
    SetStick(_ownPitch, AirplaneUserControl::PITCH_AXIS, 0.0f);
    return;
  }
  const engine::Transform& plane = control->transform();
  const vec3 position = plane.position();
  vec3 target = position + plane.forward() * 60.0f;
  target.y = position.y;
  if (!FindTarget(position, target)) {
    // Nothing to collect: circle the middle of the level at a comfortable height.
    target = {0.0f, 60.0f, 0.0f};
  }
  const vec2 stick = SteerTowards(position, plane.forward(), target, control->airplane()->Altitude());
  SetStick(_ownRoll, AirplaneUserControl::ROLL_AXIS, stick.x);
  SetStick(_ownPitch, AirplaneUserControl::PITCH_AXIS, stick.y);
}

void SelfPlayingPilot::OnDestroyed() {
  if (_ownRoll) engine::VirtualInput::UnRegisterVirtualAxis(_ownRoll->name());
  if (_ownPitch) engine::VirtualInput::UnRegisterVirtualAxis(_ownPitch->name());
  engine::Log::Info("Autopilot: " + std::to_string(levelsStarted) + " flight(s) started, " +
                    std::to_string(buttonsPressed) + " button(s) pressed, stored level " +
                    std::to_string(GameModel::Level()));
}
