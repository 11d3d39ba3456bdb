#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "population/boid_master.h"

namespace engine {
class Collider;
}

// One member of a flock. Every frame it looks for neighbours within its master's
// neighborDistance and steers by separation (away from close neighbours), alignment (with their
// headings and the master's) and cohesion (towards their centre and the master's position), then
// flies forward at a speed jittered by Perlin noise. The member's own collider, if on the
// searched layers, is counted among the neighbours found but adds nothing itself.
class BoidUnit : public engine::Component {
 public:
  engine::Ref<BoidMaster> master;

 protected:
  void OnFrame() override;

 private:
  std::vector<engine::Collider*> _found;  // reused between frames
};
