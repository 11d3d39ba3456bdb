#include "level/first_flight_hints.h"

#include <algorithm>
#include <cmath>

#include "airplane/aeroplane_controller.h"
#include "airplane/airplane_user_control.h"
#include "airplane/controls_prefs.h"
#include "airplane/flight_bindings.h"
#include "engine/core/math.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/text.h"
#include "game_state/game_model.h"
#include "population/pickup_sphere.h"

using namespace engine;

namespace {
bool AnyCollected() {
  return GameModel::CurrentPickups[0] + GameModel::CurrentPickups[1] +
             GameModel::CurrentPickups[2] >
         0;
}
}  // namespace

const char* FirstFlightHints::KindName(int kind) {
  static const char* const kNames[3] = {"gold ball", "blue cube", "violet diamond"};
  return kNames[std::clamp(kind, 0, 2)];
}

std::string FirstFlightHints::Words(Step step, Device device, bool inversePitch, int kind) {
  const std::string goal = std::string("the ") + KindName(kind);
  switch (step) {
    case Step::Climb:
      switch (device) {
        case Device::Keys:
          return "Hold " +
                 (inversePitch ? FlightBindings::KeyName(FlightBindings::PitchDown, "nose down")
                               : FlightBindings::KeyName(FlightBindings::PitchUp, "nose up")) +
                 " to climb";
        case Device::Pad:
          return inversePitch ? "Pull the stick back to climb" : "Push the stick up to climb";
        case Device::Touch:
          return inversePitch ? "Drag down to climb" : "Drag up to climb";
      }
      break;
    case Step::Steer:
      switch (device) {
        case Device::Keys:
          return "Steer to " + goal + " with " +
                 FlightBindings::KeyName(FlightBindings::BankLeft, "bank left") + " and " +
                 FlightBindings::KeyName(FlightBindings::BankRight, "bank right");
        case Device::Pad:
          return "Steer to " + goal + " with the stick";
        case Device::Touch:
          return "Drag left or right to steer to " + goal;
      }
      break;
    case Step::Refuel:
      return "Pickups refill the tank";
    default:
      break;
  }
  return "";
}

void FirstFlightHints::OnFirstActivated() {
  // Only the first level, and only while nothing has been collected.
  _step = GameModel::Level() == 0 ? Step::Waiting : Step::Done;
  _device = Input::gamepadConnected() ? Device::Pad : Device::Keys;
  Show(false);
}

void FirstFlightHints::NoteDevice() {
  if (Input::touchCount() > 0) {
    _device = Device::Touch;
  } else if (Input::anyKeyDown()) {
    _device = Device::Keys;
  } else if (Input::gamepadConnected() &&
             (std::abs(Input::GetGamepadAxis(GamepadAxis::LeftX)) > 0.3f ||
              std::abs(Input::GetGamepadAxis(GamepadAxis::LeftY)) > 0.3f)) {
    _device = Device::Pad;
  }
}

void FirstFlightHints::Show(bool shown) {
  if (SceneObject* card = hint.get()) {
    if (card->activeSelf() != shown) card->SetActive(shown);
  }
}

int FirstFlightHints::WantedKind() const {
  for (int k = 0; k < 3; ++k) {
    const auto i = static_cast<size_t>(k);
    if (GameModel::CurrentPickups[i] < GameModel::NeededPickups[i]) return k;
  }
  return 0;
}

bool FirstFlightHints::NoseOnNeededPickup() const {
  const AirplaneUserControl* control = FindFirst<AirplaneUserControl>();
  if (control == nullptr) return false;
  const Transform& plane = control->transform();
  const vec3 forward = SafeNormalize({plane.forward().x, 0.0f, plane.forward().z});
  const float cosLimit = std::cos(onTargetDegrees * kDegToRad);
  for (PickupSphere* pickup : FindAll<PickupSphere>()) {
    const auto k = static_cast<size_t>(std::clamp(pickup->PickupIndex, 0, 2));
    if (pickup->activated() || GameModel::CurrentPickups[k] >= GameModel::NeededPickups[k])
      continue;
    const vec3 to = pickup->transform().position() - plane.position();
    const vec3 flat = SafeNormalize({to.x, 0.0f, to.z});
    if (glm::dot(flat, forward) >= cosLimit) return true;
  }
  return false;
}

void FirstFlightHints::OnFrame() {
  if (_step == Step::Done) return;
  NoteDevice();
  if (AnyCollected()) {
    _step = Step::Done;
    Show(false);
    return;
  }
  const AirplaneUserControl* control = FindFirst<AirplaneUserControl>();
  const bool flying = control != nullptr && control->isActiveAndEnabled() &&
                      control->airplane() != nullptr && Time::timeScale() >= 1.0f;
  if (!flying) {
    Show(false);
    return;
  }
  const float now = Time::gameTime();
  switch (_step) {
    case Step::Waiting:
      _step = Step::Climb;
      _stepTime = now;
      break;
    case Step::Climb:
      if (control->airplane()->Altitude() > climbedAltitude) {
        _step = Step::Steer;
        _stepTime = now;
      }
      break;
    case Step::Steer:
      if (!NoseOnNeededPickup()) {
        _onTargetSince = -1.0f;
      } else if (_onTargetSince < 0.0f) {
        _onTargetSince = now;
      } else if (now - _onTargetSince >= steerSeconds) {
        _step = Step::Refuel;
        _stepTime = now;
      }
      break;
    case Step::Refuel:
      if (now - _stepTime >= refuelSeconds) _step = Step::Done;
      break;
    case Step::Done:
      break;
  }
  if (_step == Step::Done) {
    Show(false);
    return;
  }
  Show(true);
  // The words are made again only when what they say changes: they read the stored bindings.
  const Shown shown{_step, _device, ControlsPrefs::IsInversePitch(), WantedKind(),
                    FlightBindings::revision()};
  Text* words = text.get();
  if (words != nullptr && _shown != shown) {
    words->text = Words(shown.step, shown.device, shown.inversePitch, shown.kind);
    _shown = shown;
  }
}
