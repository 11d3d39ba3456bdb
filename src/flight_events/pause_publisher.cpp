/*
 * Raises the static pause and unpause events, shared by all publishers.
 */
#include "flight_events/pause_publisher.h"

void PausePublisher::PublishPause() {
  if (OnPauseEvent.HasSubscribers()) OnPauseEvent.Raise();
}

void PausePublisher::PublishUnPause() {
  if (OnUnPauseEvent.HasSubscribers()) OnUnPauseEvent.Raise();
}
