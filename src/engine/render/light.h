#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

// The directional light (the sun): it shines along its object's forward axis. The first active
// one in the scene lights everything; with none, a soft default light falls from above.
class Light : public Component {
 public:
  Color color{1.0f, 0.96f, 0.88f, 1.0f};
  float intensity = 1.0f;
};

}  // namespace engine
