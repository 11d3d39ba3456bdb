#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/ui/text.h"
#include "map/map_visuals.h"

// The map scene's start sequence: one step of the pilot's journey per visit.
//
// When a level has been completed since the destination was chosen, the pilot arrives there (it
// becomes the current point) and a new destination is chosen near it; a new game first picks a
// start point. It then stores the destination's name, composes a line of the pilot's diary and a
// date in the far future, shows both, and hands the map view its points for the camera moves.
// A tenth of a second later the squares behind the current point's and the destination's labels
// appear.
class MapIntroUI : public engine::Component {
 public:
  static inline engine::Ref<MapIntroUI> Instance;

  engine::Ref<engine::Text> textTop;
  engine::Ref<engine::Text> textDown;
  engine::Ref<MapVisuals> mapVisuals;
  // Each shown or hidden at random when the scene starts.
  engine::Ref<engine::SceneObject> panelTop;
  engine::Ref<engine::SceneObject> panelDown;
  engine::Ref<engine::SceneObject> camera;

  // The date of the far future for `level` completed levels in `currentYear`, as
  // "<month name> <day>, <year>": four days per level from January 1 of the year 9000 years on.
  static std::string ComposeDateText(int level, int currentYear);

 protected:
  void OnFirstActivated() override;

 private:
  void AdvanceJourney(MapVisuals& map);
  void LateEnableBGPoints();
};
