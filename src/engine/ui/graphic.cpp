/*
 * Works out a graphic's drawn alpha and colour. A cross-fade has no per-frame step: CrossFadeAlpha
 * stores the end values and a start time, and each drawnAlpha call computes the present value from
 * the clock. The first read at or past the end settles the fade, so crossFading reads the alpha
 * before it answers.
 */
#include "engine/ui/graphic.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/ui/rect_transform.h"

namespace engine {

Color ClampColor(const Color& c, float alpha) {
  return {Clamp01(c.r), Clamp01(c.g), Clamp01(c.b), Clamp01(c.a) * Clamp01(alpha)};
}

void Graphic::OnCreated() {
  (void)rectTransform();
}

RectTransform& Graphic::rectTransform() const {
  auto* rect = GetComponent<RectTransform>();
  if (rect == nullptr) rect = &sceneObject().AddComponent<RectTransform>();
  return *rect;
}

float Graphic::Now() const {
  if (!Engine::Exists()) return 0.0f;
  return _fadeRealTime ? Time::realTime() : Time::gameTime();
}

float Graphic::drawnAlpha() const {
  if (_fading) {
    // A fade from 1 to 0 over 2 seconds, read after 0.5, has t = 0.25 and alpha 0.75.
    const float t = (Now() - _fadeStart) / _fadeDuration;
    if (t >= 1.0f) {
      _alpha = _fadeTo;
      _fading = false;
    } else {
      _alpha = _fadeFrom + (_fadeTo - _fadeFrom) * std::max(t, 0.0f);
    }
  }
  return _alpha;
}

bool Graphic::crossFading() const {
  (void)drawnAlpha();
  return _fading;
}

void Graphic::SetDrawnAlpha(float alpha) {
  _fading = false;
  _alpha = std::isnan(alpha) ? 0.0f : Clamp01(alpha);
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
  // Read before the fade fields change, so a fade interrupted midway carries on from its present
  // value.
  const float from = drawnAlpha();
  alpha = std::isnan(alpha) ? 0.0f : Clamp01(alpha);
  // Written as a negation so that a NaN duration also applies at once.
  if (!(duration > 0.0f)) {
    SetDrawnAlpha(alpha);
    return;
  }
  // Must be set before Now() below, which picks its clock by this flag.
  _fadeRealTime = ignoreTimeScale;
  _fadeFrom = from;
  _fadeTo = alpha;
  _fadeDuration = duration;
  _fadeStart = Now();
  _fading = true;
}

Color Graphic::DrawColor() const {
  return {color.r * tint.r, color.g * tint.g, color.b * tint.b,
          Clamp01(color.a) * tint.a * drawnAlpha()};
}

bool Graphic::Raycast(vec2 screenPoint) const {
  return rectTransform().ContainsScreenPoint(screenPoint);
}

}  // namespace engine
