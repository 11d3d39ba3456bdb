#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {

std::vector<Canvas*>& Enabled() {
  static std::vector<Canvas*> list;
  return list;
}

uint64_t g_enableCounter = 0;
float g_userScale = 1.0f;

// Applies each rectangle before going down to its children; objects without a RectTransform are
// still descended through.
void LayoutChildren(Transform& parent) {
  for (Transform* child : parent.children()) {
    if (auto* rect = child->sceneObject().GetComponent<RectTransform>()) rect->Apply();
    LayoutChildren(*child);
  }
}

}  // namespace

float Canvas::ScaleFor(vec2 screenSize) const {
  if (scaleMode == ScaleMode::ConstantPixelSize) return std::max(scaleFactor, 0.0001f);
  if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screenSize.x <= 0.0f ||
      screenSize.y <= 0.0f) {
    return 1.0f;
  }
  const float byWidth = std::log2(screenSize.x / referenceResolution.x);
  const float byHeight = std::log2(screenSize.y / referenceResolution.y);
  return std::exp2(byWidth + (byHeight - byWidth) * Clamp01(matchWidthOrHeight)) * g_userScale;
}

void Canvas::SetUserScale(float scale) {
  g_userScale = std::clamp(std::isfinite(scale) ? scale : 1.0f, 0.5f, 3.0f);
}

float Canvas::userScale() {
  return g_userScale;
}

RectTransform& Canvas::Rect() {
  auto* rect = GetComponent<RectTransform>();
  if (rect == nullptr) rect = &sceneObject().AddComponent<RectTransform>();
  return *rect;
}

void Canvas::Layout(vec2 screenSize) {
  _scale = ScaleFor(screenSize);
  RectTransform& rect = Rect();
  rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rect.SetPivot({0.5f, 0.5f});
  // At 2560x1440 with scale 2 this is 1280x720 canvas units.
  rect.SetSizeDelta(screenSize / _scale);
  Transform& t = transform();
  const vec3 centre(screenSize * 0.5f, 0.0f);
  if (t.position() != centre) t.SetPosition(centre);
  if (t.rotation() != quat(1.0f, 0.0f, 0.0f, 0.0f)) t.SetRotation(quat(1.0f, 0.0f, 0.0f, 0.0f));
  const vec3 scale(_scale, _scale, 1.0f);
  if (t.localScale() != scale) t.SetLocalScale(scale);
  rect.Apply();
  LayoutChildren(t);
}

void Canvas::OnEnabled() {
  _enabledOrder = ++g_enableCounter;
  Enabled().push_back(this);
  Layout(Input::screenSize());
}

void Canvas::OnDisabled() {
  std::erase(Enabled(), this);
}

std::vector<Canvas*> Canvas::ActiveCanvases() {
  std::vector<Canvas*> list = Enabled();
  std::stable_sort(list.begin(), list.end(), [](const Canvas* a, const Canvas* b) {
    if (a->sortOrder != b->sortOrder) return a->sortOrder < b->sortOrder;
    return a->_enabledOrder < b->_enabledOrder;
  });
  return list;
}

}  // namespace engine
