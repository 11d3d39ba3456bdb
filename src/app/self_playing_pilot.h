#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

class AeroplaneController;
namespace engine {
class VirtualAxis;
}

// The self-playing pilot of the demo and the end-to-end tests. It plays through the same controls
// a player uses: it presses the on-screen buttons the scene shows (accept the policy, Play,
// revive), and in flight it moves the "Roll" and "Pitch" axes of the virtual input, asking for a
// bank towards the nearest pickup the level still needs (or a fuel pickup when the tank runs low)
// and a climb or descent towards its height, while keeping clear of the ground.
//
// It lives on an object that survives scene loads and keeps a tally of what happened, which it
// logs when destroyed.
class SelfPlayingPilot : public engine::Component {
 public:
  // Presses the first active, interactable button whose object has this name; true if it did.
  static bool PressButton(const std::string& objectName);
  // Switches on the first active, interactable toggle of that name that is off; true if it did.
  static bool TickBox(const std::string& objectName);

  // The stick positions that steer a plane at `position` with axes `forward` towards `target`,
  // given its height above the ground: x = "Roll", y = "Pitch", each in [-1, 1].
  static engine::vec2 SteerTowards(const engine::vec3& position, const engine::vec3& forward,
                                   const engine::vec3& target, float altitude);

  int buttonsPressed = 0;
  int levelsStarted = 0;
  int scenesSeen = 0;

 protected:
  void OnFirstActivated() override;
  void OnFrame() override;
  void OnDestroyed() override;

 private:
  void Fly();
  bool FindTarget(const engine::vec3& from, engine::vec3& target);
  void ReleaseSticks();

  std::string _lastScene;
  // The pickup being chased, since when, and the one given up on (chased too long: it keeps
  // slipping inside the turn). While extending, the pilot flies straight on to get room for a
  // fresh approach.
  engine::Ref<engine::Transform> _chased;
  engine::Ref<engine::Transform> _givenUp;
  float _chaseStart = 0.0f;
  bool _extending = false;
  std::shared_ptr<engine::VirtualAxis> _ownRoll;
  std::shared_ptr<engine::VirtualAxis> _ownPitch;
  float _nextPressTime = 0.0f;
};
