/*
 * Compares the game model's quotas and counts with its own copies each frame and redraws when one
 * differs. A single difference is enough to stop looking, because Refresh rereads every kind and
 * updates the copies, leaving the following frames idle until the model changes again.
 */
#include "level/pickup_quota_counter.h"

#include <algorithm>

#include "game_state/game_model.h"

using namespace engine;

std::string PickupQuotaCounter::CountText(int collected, int needed) {
  return std::to_string(collected) + " / " + std::to_string(needed);
}

void PickupQuotaCounter::OnFirstActivated() {
  Refresh();
}

// The quotas change when the level starts and the counts when a pickup is collected; comparing
// six numbers a frame is cheaper than following every way they can change.
void PickupQuotaCounter::OnFrame() {
  for (size_t kind = 0; kind < entries.size(); ++kind) {
    if (GameModel::NeededPickups[kind] != _needed[kind] ||
        GameModel::CurrentPickups[kind] != _collected[kind]) {
      Refresh();
      return;
    }
  }
}

void PickupQuotaCounter::Refresh() {
  int shown = 0;
  for (size_t kind = 0; kind < entries.size(); ++kind) {
    const int needed = GameModel::NeededPickups[kind];
    const int collected = GameModel::CurrentPickups[kind];
    // Only a rise under an unchanged quota pulses: 2 to 3 of 5 does, a reset from 3 to 0 does not.
    // The copies start at -1, so the first fill shows its numbers without a pulse. This must be
    // worked out before the copies are overwritten below.
    const bool counted = _needed[kind] == needed && collected > _collected[kind];
    _needed[kind] = needed;
    _collected[kind] = collected;

    const Entry& entry = entries[kind];
    RectTransform* root = entry.root.get();
    if (root != nullptr) root->sceneObject().SetActive(needed > 0);
    if (needed <= 0) continue;
    if (root != nullptr) {
      const vec2 at = root->anchoredPosition();
      root->SetAnchoredPosition({static_cast<float>(shown) * entryWidth, at.y});
    }
    // Counts shown entries only, so a hidden kind leaves no gap: quotas 4, 0, 2 put kind 2 at x =
    // 160 and make the panel 2 * 10 + 2 * 160 = 340 wide.
    ++shown;
    if (Text* text = entry.count.get()) text->text = CountText(collected, needed);
    if (counted) {
      for (Graphic* graphic : {static_cast<Graphic*>(entry.count.get()), entry.icon.get()}) {
        if (graphic == nullptr) continue;
        graphic->SetDrawnAlpha(0.25f);
        graphic->CrossFadeAlpha(1.0f, PULSE_SECONDS);
      }
    }
  }
  if (RectTransform* background = panel.get()) {
    const vec2 size = background->sizeDelta();
    background->SetSizeDelta(
        {2.0f * padding + static_cast<float>(std::max(shown, 1)) * entryWidth, size.y});
  }
}
