#include "ui/scroll_list.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"

using namespace engine;

float ScrollList::CanvasScale() const {
  for (const Transform* t = &transform(); t != nullptr; t = t->parent()) {
    if (const auto* canvas = t->sceneObject().GetComponent<Canvas>()) {
      return std::max(canvas->scale(), 0.01f);
    }
  }
  return 1.0f;
}

float ScrollList::viewportHeight() const {
  return viewport ? viewport->size().y : 0.0f;
}

float ScrollList::maxOffset() const {
  return _maxOffset;
}

float ScrollList::SnapAtOrAbove(float offset) const {
  for (const Span& span : _spans) {
    if (span.slot >= offset - 0.5f) return std::min(span.slot, _maxOffset);
  }
  return _maxOffset;
}

float ScrollList::SnapAtOrBelow(float offset) const {
  float best = 0.0f;
  for (const Span& span : _spans) {
    if (span.slot <= offset + 0.5f) best = span.slot;
  }
  return std::min(best, _maxOffset);
}

void ScrollList::ScrollBy(float units) {
  Relayout();
  // The buttons move by whole rows, at least one, so that the top row is never cut in half.
  const float target = _offset + units;
  _offset = units > 0.0f ? std::max(SnapAtOrBelow(target), SnapAtOrAbove(_offset + 1.0f))
                         : std::min(SnapAtOrAbove(target), SnapAtOrBelow(_offset - 1.0f));
  _offset = std::clamp(_offset, 0.0f, _maxOffset);
  Relayout();
}

void ScrollList::OnEnabled() {
  _followed = nullptr;
  Relayout();
}

void ScrollList::OnFrame() {
  Relayout();
  FollowFocus();
}

void ScrollList::Relayout() {
  _spans.clear();
  if (!content) return;
  const float minPitch = MIN_TARGET_PIXELS * Input::pixelRatio() / CanvasScale();
  float y = 0.0f;
  for (Transform* child : content->transform().children()) {
    SceneObject& object = child->sceneObject();
    auto* rect = object.GetComponent<RectTransform>();
    if (rect == nullptr || !object.activeSelf()) continue;
    const float height = rect->size().y;
    const float pitch = std::max(height + gap, minPitch);
    const float top = y + (pitch - height) * 0.5f;
    _spans.push_back({child, y, top, top + height});
    y += pitch;
  }
  _contentHeight = y;
  // Scrolled to the end, the view starts at a row's slot, so that no row is left half under its
  // top edge (where its controls would crowd what lies above the list).
  _maxOffset = 0.0f;
  const float end = _contentHeight - viewportHeight();
  if (end > 0.5f && !_spans.empty()) {
    _maxOffset = _spans.back().slot;
    for (const Span& span : _spans) {
      if (span.slot >= end - 0.5f) {
        _maxOffset = span.slot;
        break;
      }
    }
  }
  _offset = std::clamp(_offset, 0.0f, _maxOffset);
  for (const Span& span : _spans) {
    auto* rect = span.row->sceneObject().GetComponent<RectTransform>();
    rect->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    rect->SetPivot({0.0f, 1.0f});
    const vec2 at(0.0f, _offset - span.top);
    if (rect->anchoredPosition() != at) rect->SetAnchoredPosition(at);
  }
  constexpr float kSlack = 0.5f;
  if (SceneObject* up = upButton.get()) up->SetActive(_offset > kSlack);
  if (SceneObject* down = downButton.get()) down->SetActive(_offset < maxOffset() - kSlack);
}

int ScrollList::RowOf(const Selectable* control) const {
  if (control == nullptr || !content) return -1;
  for (const Transform* t = &control->transform(); t != nullptr; t = t->parent()) {
    if (t->parent() != &content->transform()) continue;
    for (size_t i = 0; i < _spans.size(); ++i) {
      if (_spans[i].row == t) return static_cast<int>(i);
    }
    return -1;
  }
  return -1;
}

void ScrollList::FollowFocus() {
  if (!Engine::Exists()) return;
  const UiSystem* ui = Engine::Current().GetSystem<UiSystem>();
  Selectable* focused = ui != nullptr ? ui->focus().focused() : nullptr;
  // Only a move of the focus scrolls: the arrow buttons and drags may take the focused row out
  // of view until the keys are used again.
  if (focused == _followed.get()) return;
  _followed = focused;
  const int row = RowOf(focused);
  if (row < 0) return;
  // The row before and the row after come into view with it, so that the next press of an
  // arrow key finds a row on screen to go to.
  const Span& first = _spans[static_cast<size_t>(std::max(row - 1, 0))];
  const Span& last = _spans[static_cast<size_t>(std::min<int>(row + 1, _spans.size() - 1))];
  const Span& own = _spans[static_cast<size_t>(row)];
  const float view = viewportHeight();
  float offset = _offset;
  if (last.bottom - first.top > view) {
    // Too tall for all three: the row itself at the top.
    offset = SnapAtOrBelow(own.top);
  } else if (first.top < offset) {
    offset = SnapAtOrBelow(first.top);
  } else if (last.bottom > offset + view) {
    offset = SnapAtOrAbove(last.bottom - view);
  }
  _offset = std::clamp(offset, 0.0f, maxOffset());
  Relayout();
}

void ScrollList::OnDrag(const PointerEventData& event) {
  ScrollBy(event.delta.y / CanvasScale());
}
