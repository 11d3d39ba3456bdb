#pragma once

#include "engine/core/component.h"

namespace engine {

// A group of UI elements: everything on this object and below it.
//  - alpha multiplies the drawn alpha of every graphic in it (and of nested groups);
//  - interactable false makes every control in it (buttons, toggles, sliders) ignore presses,
//    which still land on it: a press on a non-interactable group does nothing;
//  - blocksRaycasts false lets presses pass through everything in it to what lies behind.
// A group that ignores parent groups starts a fresh chain.
class CanvasGroup : public Component {
 public:
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  float alpha() const { return _alpha; }
  // Clamped to [0, 1]. (A fade may step past a bound; the group stores the bound.)
  void SetAlpha(float alpha);

  // Product of the alphas of the enabled groups on `object` and its ancestors, and whether all of
  // them are interactable and block presses.
  static float AlphaOf(const SceneObject& object);
  static bool InteractableAt(const SceneObject& object);
  static bool BlocksRaycastsAt(const SceneObject& object);

 private:
  float _alpha = 1.0f;
};

}  // namespace engine
