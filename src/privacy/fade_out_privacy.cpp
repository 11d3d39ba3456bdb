#include "privacy/fade_out_privacy.h"

#include "engine/core/time.h"

void FadeOutPrivacy::OnEnabled() {
  if (_canvasGroup) _canvasGroup->SetAlpha(0.0f);
}

void FadeOutPrivacy::OnFrame() {
  if (_canvasGroup) _canvasGroup->SetAlpha(_canvasGroup->alpha() + engine::Time::deltaTime());
}
