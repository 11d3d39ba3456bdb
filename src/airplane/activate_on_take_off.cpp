/*
 * While enabled, listens for the take-off event; each event schedules OnTakeOffCore, which
 * activates the listed objects.
 */
#include "airplane/activate_on_take_off.h"

#include "flight_events/take_off_publisher.h"

void ActivateOnTakeOff::OnEnabled() {
  TakeOffPublisher::OnTakeOffEvent.Add<&ActivateOnTakeOff::OnTakeOff>(this);
}

void ActivateOnTakeOff::OnDisabled() {
  TakeOffPublisher::OnTakeOffEvent.Remove<&ActivateOnTakeOff::OnTakeOff>(this);
}

void ActivateOnTakeOff::OnTakeOff() {
  ScheduleCall(&ActivateOnTakeOff::OnTakeOffCore, delay);
}

void ActivateOnTakeOff::OnTakeOffCore() {
  for (const engine::Ref<engine::SceneObject>& entry : objectsToActivate) {
    // References that yield no object are skipped, and the rest are still activated.
    if (engine::SceneObject* object = entry.get()) object->SetActive(true);
  }
}
