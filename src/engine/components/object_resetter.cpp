/*
 * Records the object's pose at first activation; a scheduled call later writes it back, stops the
 * body and then resets the components.
 */
#include "engine/components/object_resetter.h"

#include <vector>

#include "engine/physics/rigidbody.h"

namespace engine {

void ObjectResetter::OnFirstActivated() {
  _originalPosition = transform().position();
  _originalRotation = transform().rotation();
  _recorded = true;
}

void ObjectResetter::DelayedReset(float delaySeconds) {
  ScheduleCall(&ObjectResetter::ResetNow, delaySeconds);
}

void ObjectResetter::ResetNow() {
  // With no pose recorded, as when the delay ends before first activation, the object is not
  // moved, but the steps below still run.
  if (_recorded) {
    if (Rigidbody* body = GetComponent<Rigidbody>()) {
      body->SetPosition(_originalPosition);
      body->SetRotation(_originalRotation);
    } else {
      transform().SetPositionAndRotation(_originalPosition, _originalRotation);
    }
  }
  if (Rigidbody* body = GetComponent<Rigidbody>()) {
    body->SetVelocity(vec3(0.0f));
    body->SetAngularVelocity(vec3(0.0f));
  }
  // A Reset may add or remove components; walk a snapshot of the list.
  std::vector<Component*> components;
  components.reserve(sceneObject().components().size());
  for (const auto& c : sceneObject().components()) components.push_back(c.get());
  // Comes last, so a velocity that a component sets in its Reset is not zeroed afterwards.
  for (Component* c : components) c->Reset();
}

}  // namespace engine
