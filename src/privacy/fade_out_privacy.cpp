/*
 * The fade's progress is kept in the canvas group's own alpha, which enabling resets.
 */
#include "privacy/fade_out_privacy.h"

#include "engine/core/time.h"

void FadeOutPrivacy::OnEnabled() {
  if (canvasGroup) canvasGroup->SetAlpha(0.0f);
}

void FadeOutPrivacy::OnFrame() {
  if (canvasGroup) canvasGroup->SetAlpha(canvasGroup->alpha() + engine::Time::deltaTime());
}
