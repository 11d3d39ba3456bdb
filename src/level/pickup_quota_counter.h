#pragma once

#include <array>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

// The player's pickup counter: for every kind the level needs, "collected / needed" as the game
// model holds them, so it states the real goal from the first frame of the flight. Kinds the
// level does not need are hidden; the shown entries sit side by side in the order of their kinds,
// and the panel (if set) is sized to hold them. A count that goes up pulses its entry.
//
// The progress tracker's own quota text follows its rule (half the spheres present until the
// first pickup); this counter is what the flight screen shows instead.
class PickupQuotaCounter : public engine::Component {
 public:
  struct Entry {
    engine::Ref<engine::RectTransform> root;  // shown or hidden as a whole
    engine::Ref<engine::Text> count;
    engine::Ref<engine::Graphic> icon;  // optional: pulses with the count
  };
  // One per pickup kind 0, 1, 2, placed in the scene.
  std::array<Entry, 3> entries;
  // Optional: the panel behind the entries, widened to `padding` + `entryWidth` per shown entry
  // + `padding`. The entries' roots are anchored at the panel content's left edge.
  engine::Ref<engine::RectTransform> panel;
  float entryWidth = 160.0f;
  float padding = 10.0f;
  // Seconds over which a counted pickup's entry comes back from dim to full.
  static constexpr float PULSE_SECONDS = 0.6f;

  static std::string CountText(int collected, int needed);

 protected:
  void OnFirstActivated() override;
  void OnFrame() override;

 private:
  void Refresh();

  std::array<int, 3> _needed{-1, -1, -1};
  std::array<int, 3> _collected{-1, -1, -1};
};
