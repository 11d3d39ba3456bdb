#pragma once

#include "engine/core/callback.h"
#include "engine/core/component.h"
#include "engine/core/event.h"

// The pause events of a flight. The level's pause controller raises them; the gauges, the tilt
// calibration and anything else below the level listens here without knowing the controller.
class PausePublisher : public engine::Component {
 public:
  using OnPauseAction = engine::Callback<>;
  using OnUnPauseAction = engine::Callback<>;

  static inline engine::Event<> OnPauseEvent;
  static inline engine::Event<> OnUnPauseEvent;

  // Raise OnPauseEvent / OnUnPauseEvent if they have subscribers.
  virtual void PublishPause();
  virtual void PublishUnPause();
};
