#pragma once

#include "engine/core/component.h"

// Shrinks its element (by its transform's scale, about its pivot) so that it lies wholly inside
// its parent's rectangle, MARGIN canvas units in from each edge; never grows it beyond its own
// size. Cards keep their design size where they fit and stay readable where a large interface
// size or a small screen would push them off it. Checked every frame, so a resize or a change
// of the interface size is followed at once.
class FitInParent : public engine::Component {
 public:
  static constexpr float MARGIN = 8.0f;
  static constexpr float MIN_SCALE = 0.3f;

  // The scale the element is drawn at now.
  float scale() const { return _scale; }
  void Fit();

 protected:
  void OnEnabled() override { Fit(); }
  void OnFrame() override { Fit(); }

 private:
  float _scale = 1.0f;
};
