/*
 * Subscribes to the play event on first activation and fades its image in from transparent when
 * the event fires.
 */
#include "ui/fade_in_on_start.h"

#include "engine/ui/image.h"
#include "flight_events/ui_events_publisher.h"

void FadeInOnStart::OnFirstActivated() {
  if (listenToPlayEvent) UIEventsPublisher::OnPlayEvent.Add<&FadeInOnStart::FadeIn>(this);
}

void FadeInOnStart::OnDestroyed() {
  UIEventsPublisher::OnPlayEvent.Remove<&FadeInOnStart::FadeIn>(this);
}

void FadeInOnStart::FadeIn() {
  engine::Image* image = GetComponent<engine::Image>();
  if (image == nullptr) return;
  // Made transparent before it is enabled, so the image does not flash up first.
  image->SetDrawnAlpha(0.0f);
  image->SetEnabled(true);
  image->CrossFadeAlpha(1.0f, duration);
}
