#pragma once

#include <map>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/system.h"
#include "engine/input/input.h"
#include "engine/ui/focus_navigator.h"
#include "engine/ui/pointer.h"

namespace engine {

class Canvas;
class Graphic;
class SceneObject;
class UiPainter;

// The platform service behind the canvases.
//  - Step 1 of each frame (after the InputSystem, which must be added first): lays every canvas
//    out for the present screen size, then routes this frame's pointer events (Input's) to the
//    elements under them (see PointerHandler for who hears what), and marks the controls under
//    the mouse as hovered (only once a mouse has been seen).
//  - Then it updates the focus navigation (FocusNavigator) with the controls keys and the pad
//    can reach this frame.
//  - Every rendered frame the renderer calls its drawer (UiPainter::AddDrawer), which lays the
//    canvases out for the drawable and records their graphics: canvases in sort order, and in
//    each one depth first in child order, a parent before its children (later is on top).
// Presses hit the topmost graphic under them that is a raycast target, active and enabled,
// inside every RectMask above it, and not in a canvas group that lets presses through.
class UiSystem : public EngineSystem {
 public:
  UiSystem();
  ~UiSystem() override;
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  void ReadInput() override;
  // A new scene's first frame reaches nothing with keys: its components have not started yet, so
  // what looks reachable then (buttons about to be hidden for their fade-in) is not.
  void SceneLoaded() override { _sceneStarting = true; }

  // Delivers one pointer event now (the frame's routing calls this for each of Input's events;
  // tests may call it directly).
  void RoutePointer(const PointerEvent& event);
  void Layout(vec2 screenSize);
  // Lays out for the painter's screen and records every visible graphic.
  void Draw(UiPainter& painter);

  // The topmost graphic that takes presses at a screen point (y up), or nullptr.
  Graphic* Raycast(vec2 screenPoint) const;
  // The object receiving pointer `id`'s events while it is down, or nullptr.
  SceneObject* PressTarget(int pointerId) const;
  // The object whose controls the mouse is over (desktop only), or nullptr.
  SceneObject* HoverTarget() const { return _hover.get(); }

  FocusNavigator& focus() { return _focus; }
  const FocusNavigator& focus() const { return _focus; }
  // The controls the focus can reach now (see FocusNavigator), in drawing order.
  std::vector<FocusNavigator::Candidate> Reachable() const;

 private:
  struct Press {
    Ref<SceneObject> target;
    vec2 pressPosition{0.0f};
    vec2 lastPosition{0.0f};
  };

  void UpdateHover();

  FocusNavigator _focus;
  bool _sceneStarting = false;
  int _drawer = 0;
  Ref<SceneObject> _hover;
  std::map<int, Press> _presses;
};

}  // namespace engine
