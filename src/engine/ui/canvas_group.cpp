/*
 * Combines the settings of the enabled groups on an object and above it by walking up the parents.
 * Alpha multiplies along the whole chain; the two yes-or-no questions stop at the first no. With
 * no group found, the answers are 1 and true.
 */
#include "engine/ui/canvas_group.h"

#include <cmath>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"

namespace engine {

namespace {

// Calls `visit` for each enabled group from `object` up, until one ignores its parents or
// `visit` returns false.
template <class Visit>
void ForEachGroup(const SceneObject& object, Visit visit) {
  std::vector<CanvasGroup*> groups;
  for (const Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
    groups.clear();
    t->sceneObject().GetComponents<CanvasGroup>(groups);
    bool stop = false;
    // The stop takes effect after this loop, so the object's other groups still count.
    for (CanvasGroup* g : groups) {
      if (!g->enabled()) continue;
      if (!visit(*g)) return;
      stop = stop || g->ignoreParentGroups;
    }
    if (stop) return;
  }
}

}  // namespace

void CanvasGroup::SetAlpha(float alpha) {
  // NaN can't be limited to a range, so it is stored as 0.
  _alpha = std::isnan(alpha) ? 0.0f : Clamp01(alpha);
}

float CanvasGroup::AlphaOf(const SceneObject& object) {
  float alpha = 1.0f;
  ForEachGroup(object, [&](const CanvasGroup& g) {
    alpha *= g.alpha();
    return true;
  });
  return alpha;
}

bool CanvasGroup::InteractableAt(const SceneObject& object) {
  bool result = true;
  ForEachGroup(object, [&](const CanvasGroup& g) {
    result = g.interactable;
    return result;
  });
  return result;
}

bool CanvasGroup::BlocksRaycastsAt(const SceneObject& object) {
  bool result = true;
  ForEachGroup(object, [&](const CanvasGroup& g) {
    result = g.blocksRaycasts;
    return result;
  });
  return result;
}

}  // namespace engine
