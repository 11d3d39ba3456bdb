/*
 * Raises the play event if anything is subscribed to it.
 */
#include "level/ui_events_publisher.h"

void UIEventsPublisher::PublishPlay() {
  if (OnPlayEvent.HasSubscribers()) OnPlayEvent.Raise();
}
