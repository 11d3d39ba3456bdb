/*
 * Walks the active canvases into a flat list of graphics with alpha and clip, and uses that list
 * both to draw and to find what lies under a point, so drawing and hit testing share one order.
 * Each frame's input lays out first, then routes pointer events, hover and focus. A press is
 * remembered by pointer id, and its moves and release go to the object it began on. Targets are
 * held as Ref, since handlers may destroy them.
 */
#include "engine/ui/ui_system.h"

#include <limits>
#include <optional>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/ui_painter.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace engine {

namespace {

// Every graphic of the canvases in drawing order, with the alpha of its canvas groups and the
// clip of the masks above it (screen space, y up).
struct DrawItem {
  Graphic* graphic;
  float alpha;
  std::optional<Rect> clip;
};

// Depth first, parent before children. An inactive object ends the walk for its whole subtree, and
// clip is passed by value so a mask affects its own branch and not its siblings.
void Collect(Transform& node, std::vector<DrawItem>& out, std::vector<Selectable*>* selectables,
             std::optional<Rect> clip) {
  SceneObject& object = node.sceneObject();
  if (!object.activeInHierarchy()) return;
  if (selectables != nullptr) object.GetComponents<Selectable>(*selectables);
  std::vector<Graphic*> graphics;
  object.GetComponents<Graphic>(graphics);
  if (!graphics.empty()) {
    const float alpha = CanvasGroup::AlphaOf(object);
    for (Graphic* g : graphics) {
      if (g->isActiveAndEnabled()) out.push_back({g, alpha, clip});
    }
  }
  // Applied after this object's own graphics were added, so a mask clips its descendants and not
  // itself.
  if (const auto* mask = object.GetComponent<RectMask>(); mask != nullptr && mask->enabled()) {
    const Rect r = mask->ScreenRect();
    clip = clip ? clip->Intersect(r) : r;
  }
  for (Transform* child : node.children()) Collect(*child, out, selectables, clip);
}

std::vector<DrawItem> CollectAll(std::vector<Selectable*>* selectables) {
  std::vector<DrawItem> items;
  for (Canvas* canvas : Canvas::ActiveCanvases()) {
    Collect(canvas->transform(), items, selectables, std::nullopt);
  }
  return items;
}

bool InClip(const std::optional<Rect>& clip, vec2 point) {
  return !clip || (point.x >= clip->x && point.x <= clip->xMax() && point.y >= clip->y &&
                   point.y <= clip->yMax());
}

// The nearest object from `object` up (within its canvas) with an enabled pointer handler.
SceneObject* HandlerObject(SceneObject* object) {
  for (Transform* t = object ? &object->transform() : nullptr; t != nullptr; t = t->parent()) {
    for (const auto& c : t->sceneObject().components()) {
      if (dynamic_cast<PointerHandler*>(c.get()) != nullptr && c->isActiveAndEnabled())
        return &t->sceneObject();
    }
    // Checked after the components, so a handler on the canvas object itself still counts.
    if (t->sceneObject().GetComponent<Canvas>() != nullptr) break;
  }
  return nullptr;
}

template <class Call>
void Deliver(SceneObject& object, Call call) {
  // Listed first because a handler may add components and invalidate an iterator over the object's
  // own list; enabled state is read just before each call.
  std::vector<Component*> handlers;
  for (const auto& c : object.components()) handlers.push_back(c.get());
  for (Component* c : handlers) {
    auto* handler = dynamic_cast<PointerHandler*>(c);
    if (handler != nullptr && c->isActiveAndEnabled()) call(*handler);
  }
}

Graphic* RaycastItems(const std::vector<DrawItem>& items, vec2 point) {
  // Backwards, as the last drawn is on top. A graphic that takes no presses is passed over and
  // does not block those behind it.
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    const Graphic& g = *it->graphic;
    if (!g.raycastTarget || !CanvasGroup::BlocksRaycastsAt(g.sceneObject())) continue;
    if (InClip(it->clip, point) && g.Raycast(point)) return it->graphic;
  }
  return nullptr;
}

}  // namespace

UiSystem::UiSystem() {
  // The drawer captures this, so the destructor must remove it.
  _drawer = UiPainter::AddDrawer([this](UiPainter& painter) { Draw(painter); });
}

UiSystem::~UiSystem() {
  UiPainter::RemoveDrawer(_drawer);
}

void UiSystem::Layout(vec2 screenSize) {
  for (Canvas* canvas : Canvas::ActiveCanvases()) canvas->Layout(screenSize);
}

void UiSystem::ReadInput() {
  Layout(Input::screenSize());
  // Copy: a handler may load a scene or otherwise touch input state.
  const std::vector<PointerEvent> events = Input::pointerEvents();
  for (const PointerEvent& e : events) RoutePointer(e);
  // After the events, as handlers may have moved or hidden what the mouse is over.
  UpdateHover();
  _focus.Update(_sceneStarting ? std::vector<FocusNavigator::Candidate>{} : Reachable(),
                Time::realDeltaTime());
  _sceneStarting = false;
}

void UiSystem::UpdateHover() {
  SceneObject* now = nullptr;
  if (Input::mousePresent()) {
    Graphic* hit = Raycast(Input::mousePosition());
    now = HandlerObject(hit ? &hit->sceneObject() : nullptr);
  }
  SceneObject* before = _hover.get();
  if (now == before) return;
  std::vector<Selectable*> selectables;
  if (before != nullptr) {
    before->GetComponents<Selectable>(selectables);
    for (Selectable* s : selectables) s->SetHovered(false);
  }
  if (now != nullptr) {
    selectables.clear();
    now->GetComponents<Selectable>(selectables);
    for (Selectable* s : selectables) s->SetHovered(true);
  }
  _hover = now;
}

Graphic* UiSystem::Raycast(vec2 point) const {
  return RaycastItems(CollectAll(nullptr), point);
}

std::vector<FocusNavigator::Candidate> UiSystem::Reachable() const {
  std::vector<Selectable*> selectables;
  const std::vector<DrawItem> items = CollectAll(&selectables);
  std::vector<FocusNavigator::Candidate> reachable;
  for (Selectable* s : selectables) {
    if (!s->navigable || !s->IsInteractable()) continue;
    if (CanvasGroup::AlphaOf(s->sceneObject()) <= 0.01f) continue;
    const auto* rect = s->GetComponent<RectTransform>();
    if (rect == nullptr) continue;
    FocusNavigator::Candidate c;
    c.control = s;
    // Inverted extremes, so the first corner replaces both.
    c.min = vec2(std::numeric_limits<float>::max());
    c.max = vec2(std::numeric_limits<float>::lowest());
    for (const vec3& corner : rect->GetWorldCorners()) {
      c.min = glm::min(c.min, vec2(corner));
      c.max = glm::max(c.max, vec2(corner));
    }
    // Reachable when a press at its centre would land on it, not on something in front.
    Graphic* hit = RaycastItems(items, c.centre());
    // A hit on a child graphic without a handler counts, as HandlerObject climbs from it to the
    // control.
    if (HandlerObject(hit ? &hit->sceneObject() : nullptr) != &s->sceneObject()) continue;
    reachable.push_back(c);
  }
  return reachable;
}

SceneObject* UiSystem::PressTarget(int pointerId) const {
  auto it = _presses.find(pointerId);
  return it == _presses.end() ? nullptr : it->second.target.get();
}

void UiSystem::RoutePointer(const PointerEvent& e) {
  PointerEventData data;
  data.pointerId = e.pointerId;
  data.position = e.position;
  switch (e.type) {
    case PointerEvent::Type::Down: {
      Graphic* hit = Raycast(e.position);
      SceneObject* target = HandlerObject(hit ? &hit->sceneObject() : nullptr);
      // Stored even with no target, and before delivery, so PressTarget already answers inside
      // OnPointerDown. A press on nothing stays on nothing: later moves find a null target.
      _presses[e.pointerId] = Press{Ref<SceneObject>(target), e.position, e.position};
      data.pressPosition = e.position;
      if (target != nullptr) {
        // Keys carry on from the control a press landed on.
        std::vector<Selectable*> pressed;
        target->GetComponents<Selectable>(pressed);
        for (Selectable* s : pressed) {
          if (s->navigable) {
            _focus.Focus(s);
            break;
          }
        }
      }
      if (target != nullptr) Deliver(*target, [&](PointerHandler& h) { h.OnPointerDown(data); });
      return;
    }
    case PointerEvent::Type::Move: {
      auto it = _presses.find(e.pointerId);
      if (it == _presses.end()) return;
      data.pressPosition = it->second.pressPosition;
      // Since the last event, not the press: x going 10, 14, 20 gives deltas 4 and 6.
      data.delta = e.position - it->second.lastPosition;
      it->second.lastPosition = e.position;
      if (SceneObject* target = it->second.target.get()) {
        Deliver(*target, [&](PointerHandler& h) { h.OnDrag(data); });
      }
      return;
    }
    case PointerEvent::Type::Up:
    case PointerEvent::Type::Cancel: {
      auto it = _presses.find(e.pointerId);
      if (it == _presses.end()) return;
      const Press press = it->second;
      // Erased before delivery, so PressTarget is null in the handlers and the same pointer id can
      // be pressed again from inside them.
      _presses.erase(it);
      SceneObject* target = press.target.get();
      if (target == nullptr) return;
      data.pressPosition = press.pressPosition;
      data.delta = e.position - press.lastPosition;
      Deliver(*target, [&](PointerHandler& h) { h.OnPointerUp(data); });
      // The target is tested again because OnPointerUp may have destroyed it.
      if (e.type == PointerEvent::Type::Cancel || !press.target) return;
      // Raycast afresh: a click needs the release to resolve to the object pressed, so letting go
      // elsewhere gives none.
      Graphic* hit = Raycast(e.position);
      if (HandlerObject(hit ? &hit->sceneObject() : nullptr) == target) {
        Deliver(*target, [&](PointerHandler& h) { h.OnPointerClick(data); });
      }
      return;
    }
  }
}

void UiSystem::Draw(UiPainter& painter) {
  // The painter's screen may differ in size from the one input was laid out for.
  Layout(painter.screenSize());
  std::vector<Selectable*> selectables;
  const std::vector<DrawItem> items = CollectAll(&selectables);
  for (Selectable* s : selectables) s->UpdateTint();
  const float height = painter.screenSize().y;
  std::optional<Rect> current;
  for (const DrawItem& item : items) {
    // item.clip is already the intersection of the masks above, so one pushed clip at a time is
    // enough; neighbours sharing a clip cause no push.
    if (item.clip != current) {
      if (current) painter.PopClip();
      current = item.clip;
      // UI space has y up and the painter y down: on a height of 600, a clip at y 100 and height
      // 50 starts at 600 - 150 = 450.
      if (current)
        painter.PushClip({current->x, height - current->yMax(), current->width, current->height});
    }
    item.graphic->Draw(painter, item.alpha);
  }
  // Leaves no clip of this loop in force for the focus ring.
  if (current) painter.PopClip();
  _focus.DrawRing(painter);
}

}  // namespace engine
