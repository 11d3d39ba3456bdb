#pragma once

#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Text;
}

// Short hints for a new player's first flight (the first level, nothing collected yet), in the
// words of the device being used: how to climb, to steer to the pickup the level asks for, and
// that pickups refill the tank. Each leaves once it has been followed: the climb once the plane
// is up, the steering once the nose has been on a needed pickup for a moment, the tank after a
// few seconds; all of them as soon as something is collected. They wait for the stick to be
// handed over and stand still while the flight does not run at full speed.
//
// `hint` is the card the hints show on; `text` its words.
class FirstFlightHints : public engine::Component {
 public:
  enum class Step { Waiting, Climb, Steer, Refuel, Done };
  enum class Device { Keys, Pad, Touch };

  engine::Ref<engine::SceneObject> hint;
  engine::Ref<engine::Text> text;

  // Height over the ground at which the climb has been done.
  float climbedAltitude = 15.0f;
  // The nose within this of a needed pickup (degrees, flat) for steerSeconds: steering done.
  float onTargetDegrees = 15.0f;
  float steerSeconds = 1.0f;
  float refuelSeconds = 5.0f;

  static std::string Words(Step step, Device device, bool inversePitch, int kind);
  // What the pickups of `kind` are called ("gold ball").
  static const char* KindName(int kind);

  Step step() const { return _step; }
  Device device() const { return _device; }

 protected:
  void OnFirstActivated() override;
  void OnFrame() override;

 private:
  void NoteDevice();
  void Show(bool shown);
  int WantedKind() const;
  bool NoseOnNeededPickup() const;

  // What the card's words were made from, so that they are made again only when it changes.
  struct Shown {
    Step step;
    Device device;
    bool inversePitch;
    int kind;
    int bindingsRevision;
    bool operator==(const Shown&) const = default;
  };
  std::optional<Shown> _shown;
  Step _step = Step::Waiting;
  Device _device = Device::Keys;
  float _stepTime = 0.0f;
  float _onTargetSince = -1.0f;
};
