/*
 * Forwards a play request to the listeners subscribed at that moment.
 */
#include "flight_events/ui_events_publisher.h"

void UIEventsPublisher::PublishPlay() {
  if (OnPlayEvent.HasSubscribers()) OnPlayEvent.Raise();
}
