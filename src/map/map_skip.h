#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/canvas_group.h"
#include "map/map_visuals.h"

// Lets the player skip the map's glide: any key, pad button, click or tap while the map plays
// shows its end at once (MapVisuals::SkipToEnd) with the screen's texts faded in, and a second one
// goes straight on to the flight.
class MapSkip : public engine::Component {
 public:
  engine::Ref<MapVisuals> mapVisuals;
  engine::Ref<engine::CanvasGroup> screen;  // the texts' group, shown whole at a skip

  // Whether this frame's input holds a fresh press of anything.
  static bool AnyPress();

 protected:
  void OnFrame() override;
};
