#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class RectTransform;
class UiPainter;

// Something the UI draws in its RectTransform: the base of Image and Text.
//
// What is drawn is `color`, times the tint of the control it belongs to (pressed, disabled),
// times its drawn alpha, times the alphas of the canvas groups above it. The drawn alpha is kept
// apart from `color` so that fades don't fight the colour the designer chose; CrossFadeAlpha
// moves it over seconds of game time (so a fade stands still while the time scale is 0), or of
// real time when asked. Colour components outside 0..1 (an opacity computed below 0) draw as
// their nearest bound.
class Graphic : public Component {
 public:
  Color color{1, 1, 1, 1};
  // Takes presses (a transparent graphic still does). Off: presses go to what lies behind it.
  bool raycastTarget = true;
  // Multiplied in by the control whose target graphic this is (Selectable); 1 otherwise.
  Color tint{1, 1, 1, 1};

  float drawnAlpha() const;
  // Sets the drawn alpha at once, ending any cross-fade.
  void SetDrawnAlpha(float alpha);
  // Fades the drawn alpha from its present value to `alpha` over `duration` seconds (at once
  // when duration <= 0). A new fade replaces the one running.
  void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale = false);
  bool crossFading() const;

  // The colour as drawn, without the canvas groups.
  Color DrawColor() const;
  RectTransform& rectTransform() const;

  // Records this graphic into `painter`, whose y axis points down the screen. `alpha` is the
  // product of the canvas groups above it.
  virtual void Draw(UiPainter& painter, float alpha) const = 0;
  // Whether a press at this screen point (y up) lands on it.
  virtual bool Raycast(vec2 screenPoint) const;

 protected:
  void OnCreated() override;

 private:
  float Now() const;

  mutable float _alpha = 1.0f;
  mutable bool _fading = false;
  float _fadeFrom = 1.0f;
  float _fadeTo = 1.0f;
  float _fadeStart = 0.0f;
  float _fadeDuration = 0.0f;
  bool _fadeRealTime = false;
};

// Screen point (y up) to painter coordinates (y down).
inline vec2 ToPainter(vec2 screenPoint, float screenHeight) {
  return {screenPoint.x, screenHeight - screenPoint.y};
}
// Clamps every component to 0..1 and multiplies the alpha by `alpha`.
Color ClampColor(const Color& color, float alpha = 1.0f);

}  // namespace engine
