#include "app/self_playing_pilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "airplane/aeroplane_controller.h"
#include "airplane/airplane_user_control.h"
#include "airplane/steering_prefs.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/virtual_input.h"
#include "engine/ui/button.h"
#include "engine/ui/toggle.h"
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
// Boxes the pilot ticks before pressing on (the privacy policy's consent).
constexpr const char* kToggles[] = {"ConsentToggle"};
constexpr float kPressPause = 1.0f;
// Below this height the pilot climbs whatever it is after.
constexpr float kSafeAltitude = 18.0f;
constexpr float kLowFuel = 0.35f;
// A chase that lasts longer than this is given up for another pickup.
constexpr float kChaseLimit = 25.0f;
// Closer than this with the pickup well off the nose, the pilot flies straight on until it is
// twice as far away, then turns back in.
constexpr float kTooClose = 45.0f;
// A full deflection of the stick asks for this much bank or pitch at the top sensitivity (the
// pilot input's default); the player's sensitivity scales it.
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

bool SelfPlayingPilot::TickBox(const std::string& objectName) {
  for (engine::Toggle* toggle : engine::FindAll<engine::Toggle>()) {
    if (toggle->sceneObject().name() != objectName || toggle->isOn()) continue;
    if (!toggle->isActiveAndEnabled() || !toggle->IsInteractable()) continue;
    toggle->SetIsOn(true);
    return true;
  }
  return false;
}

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
  const float reach = SteeringPrefs::StickScale();
  if (flatForward != vec3(0.0f) && flatTo != vec3(0.0f)) {
    const vec3 right = glm::cross(engine::kUp, flatForward);
    float headingError = std::atan2(glm::dot(flatTo, right), glm::dot(flatTo, flatForward));
    // Bank into the turn (right wing down is a positive roll), at most about 50 degrees.
    headingError = std::clamp(headingError, -0.69f, 0.69f);
    stick.x = std::clamp(headingError * 0.9f / reach, -1.0f, 1.0f);
  }
  // Climb towards the target's height; nose down is a positive pitch.
  const float horizontal = std::max(8.0f, glm::length(vec2(to.x, to.z)));
  float climb = std::atan2(to.y, horizontal);
  climb = std::clamp(climb, -0.30f, 0.40f);
  if (altitude < kSafeAltitude)
    climb = std::max(climb, 0.35f * (1.0f - altitude / kSafeAltitude) + 0.05f);
  stick.y = std::clamp(-climb / (kFullDeflection * reach), -1.0f, 1.0f);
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
    for (const char* name : kToggles) {
      if (TickBox(name)) {
        engine::Log::Info(std::string("Autopilot: ticked ") + name);
        _nextPressTime = engine::Time::realTime() + kPressPause;
        return;
      }
    }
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

bool SelfPlayingPilot::FindTarget(const vec3& from, vec3& target) {
  float best = std::numeric_limits<float>::max();
  engine::Transform* chosen = nullptr;
  auto consider = [&](engine::Component& pickup) {
    if (_givenUp.get() == &pickup.transform()) return;
    const float d = glm::distance(pickup.transform().position(), from);
    if (d < best) {
      best = d;
      chosen = &pickup.transform();
    }
  };
  // Keep chasing the same pickup while it is still wanted, unless the chase has gone on too long.
  auto finish = [&]() {
    if (chosen == nullptr) return false;
    if (_chased.get() != chosen) {
      _chased = chosen;
      _chaseStart = engine::Time::gameTime();
    } else if (engine::Time::gameTime() - _chaseStart > kChaseLimit) {
      _givenUp = chosen;
      _chased = nullptr;
    }
    target = chosen->position();
    return true;
  };
  // The level's tank is the full fuel controller's when the scene has one; it refuels from every
  // quota pickup, needed or not. Without it the fuel pickups fill the simple tank.
  const FuelController* tank = engine::FindFirst<FuelController>();
  const bool lowOnFuel = (tank != nullptr ? tank->fuelAmount() : GameModel::Fuel) < kLowFuel;
  if (lowOnFuel && tank == nullptr) {
    for (PickupItem* item : engine::FindAll<PickupItem>()) consider(*item);
    if (chosen != nullptr) return finish();
  }
  for (PickupSphere* sphere : engine::FindAll<PickupSphere>()) {
    const auto kind = static_cast<size_t>(std::clamp(sphere->PickupIndex, 0, 2));
    const bool needed = GameModel::CurrentPickups[kind] < GameModel::NeededPickups[kind];
    if (needed || (lowOnFuel && tank != nullptr)) consider(*sphere);
  }
  return finish();
}

void SelfPlayingPilot::Fly() {
  AirplaneUserControl* control = engine::FindFirst<AirplaneUserControl>();
  if (control == nullptr || !control->isActiveAndEnabled() || control->airplane() == nullptr) {
    ReleaseSticks();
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
  // Extend and re-attack rather than circle a pickup that sits inside the turn.
  const vec3 to = target - position;
  const float distance = glm::length(vec2(to.x, to.z));
  const float alignment =
      glm::dot(engine::SafeNormalize({to.x, 0, to.z}),
               engine::SafeNormalize({plane.forward().x, 0, plane.forward().z}));
  if (!_extending && distance < kTooClose && alignment < 0.5f) _extending = true;
  if (_extending && distance > kTooClose * 2.0f) _extending = false;
  vec3 aim = target;
  if (_extending) aim = position + plane.forward() * 100.0f + vec3(0, to.y, 0);
  const vec2 stick = SteerTowards(position, plane.forward(), aim, control->airplane()->Altitude());
  SetStick(_ownRoll, AirplaneUserControl::ROLL_AXIS, stick.x);
  SetStick(_ownPitch, AirplaneUserControl::PITCH_AXIS, stick.y);
}

void SelfPlayingPilot::ReleaseSticks() {
  // Only the pilot's own axes go; the scene's controls keep theirs.
  for (auto* own : {&_ownRoll, &_ownPitch}) {
    if (*own && engine::VirtualInput::VirtualAxisReference((*own)->name()) == *own) {
      engine::VirtualInput::UnRegisterVirtualAxis((*own)->name());
    }
    own->reset();
  }
}

void SelfPlayingPilot::OnDestroyed() {
  ReleaseSticks();
  engine::Log::Info("Autopilot: " + std::to_string(levelsStarted) + " flight(s) started, " +
                    std::to_string(buttonsPressed) + " button(s) pressed, stored level " +
                    std::to_string(GameModel::Level()));
}
