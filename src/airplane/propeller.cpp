/*
 * Runs the propeller as a state machine whose state is a member function pointer, called once per
 * frame. The play event moves it from idling to spinning up, and reaching full speed swaps the
 * turning model for the final object.
 */
#include "airplane/propeller.h"

#include "engine/core/time.h"
#include "flight_events/ui_events_publisher.h"

void Propeller::OnEnabled() {
  UIEventsPublisher::OnPlayEvent.Add<&Propeller::StartLevel>(this);
}

void Propeller::OnDisabled() {
  UIEventsPublisher::OnPlayEvent.Remove<&Propeller::StartLevel>(this);
}

void Propeller::OnFirstActivated() {
  if (engine::Renderer* renderer = propRenderer.get()) renderer->SetEnabled(true);
  if (engine::SceneObject* prop = finalProp.get()) prop->SetActive(false);
  // Play may already have been pressed (a level that plays on start) before the first frame.
  if (_action == nullptr) _action = &Propeller::Idle;
}

void Propeller::OnFrame() {
  if (_action != nullptr) (this->*_action)();
}

void Propeller::StartLevel() {
  // A second play event after the handover returns here too; the speed is already full, so the
  // next frame repeats the swap and ends in FinalFlight again.
  _action = &Propeller::Starting;
}

Propeller::State Propeller::state() const {
  if (_action == &Propeller::Starting) return State::Starting;
  if (_action == &Propeller::FinalFlight) return State::FinalFlight;
  // A null action, before first activation, also reads as Idling.
  return State::Idling;
}

void Propeller::Spin() {
  transform().Rotate({0.0f, 0.0f, -speedCurrent * engine::Time::deltaTime()});
}

void Propeller::Idle() {
  Spin();
}

void Propeller::Starting() {
  Spin();
  if (speedCurrent < speedFull) {
    // The step may pass speedFull slightly; the swap follows on the next frame, when the test
    // above fails.
    speedCurrent += SPIN_UP_RATE * engine::Time::deltaTime();
    return;
  }
  if (engine::Renderer* renderer = propRenderer.get()) renderer->SetEnabled(false);
  if (engine::SceneObject* prop = finalProp.get()) prop->SetActive(true);
  _action = &Propeller::FinalFlight;
}

void Propeller::FinalFlight() {}
