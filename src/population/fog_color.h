#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

// Gives levels 7 and above a fog and camera background colour of their own. The colour comes
// from `colors` by a level index (levels 7 to 10 their own entry, higher levels a tenth of
// their number, repeatedly, until it is 10 or less), then a random twist: 30 % black, 28 %
// entry 0, otherwise the entry darkened at random. The choice is made once per stored level and
// kept for the rest of the run, so a restarted level looks the same and the next one differs.
class FogColor : public engine::Component {
 public:
  // Indexed by level index 0 to 10 (at least 11 entries); entry 0 is also the twist's colour.
  std::vector<engine::Color> colors;
  engine::Color currentColor{0.0f, 0.0f, 0.0f, 0.0f};  // the table colour of this level
  int levelIndex = 0;
  bool inited = false;

  static inline engine::Ref<FogColor> Instance;
  // The colour applied to the fog and the main camera's background; lasts the whole run.
  static inline engine::Color FinalColor{0.0f, 1.0f, 1.0f, 1.0f};

  // Chooses the colour for the stored level (when it changed) and applies FinalColor.
  void Init();

  // The table entry for stored level `level` (7 or above).
  static int LevelIndexFor(int level);
  // Forgets the level the colour was drawn for (tests; a new run starts so).
  static void ResetLastLevel() { _lastLevel = -1; }

  static constexpr int FIRST_COLOURED_LEVEL = 7;

 protected:
  void OnFirstActivated() override;

 private:
  static inline int _lastLevel = -1;  // the stored level FinalColor was drawn for
};
