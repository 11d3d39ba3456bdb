#include "engine/core/component.h"

#include "engine/core/engine.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const {
  return _object->transform();
}
const std::string& Component::name() const {
  return _object->name();
}
const std::string& Component::tag() const {
  return _object->tag();
}

void Component::SetEnabled(bool enabled) {
  if (_enabled == enabled) return;
  _enabled = enabled;
  if (_object != nullptr) _object->scene().Refresh(*this);
}

SequenceId Component::StartSequence(Sequence sequence) {
  return Engine::Current().scheduler().Start(*this, std::move(sequence));
}

void Component::StopSequence(SequenceId id) {
  Engine::Current().scheduler().Stop(id);
}

void Component::StopAllSequences() {
  Engine::Current().scheduler().StopAll(*this);
}

void Component::ScheduleCallImpl(std::function<void()> call, float delaySeconds) {
  Engine::Current().scheduler().ScheduleCall(*this, std::move(call), delaySeconds);
}

void Component::CancelScheduledCalls() {
  Engine::Current().scheduler().CancelCalls(*this);
}

// ---- contact delivery ----

namespace {
template <class Fn>
void ForEachComponent(SceneObject& target, Fn&& fn) {
  if (!target.activeInHierarchy()) return;
  // A handler may add components or destroy things; destruction is deferred, so indexing stays
  // valid.
  const auto& components = target.components();
  for (size_t i = 0; i < components.size(); ++i) fn(*components[i]);
}
}  // namespace

void DeliverCollisionBegin(SceneObject& target, const Collision& collision) {
  ForEachComponent(target, [&](Component& c) { c.OnCollisionBegin(collision); });
}
void DeliverCollisionEnd(SceneObject& target, const Collision& collision) {
  ForEachComponent(target, [&](Component& c) { c.OnCollisionEnd(collision); });
}
void DeliverTriggerBegin(SceneObject& target, Collider& other) {
  ForEachComponent(target, [&](Component& c) { c.OnTriggerBegin(other); });
}
void DeliverTriggerStay(SceneObject& target, Collider& other) {
  ForEachComponent(target, [&](Component& c) { c.OnTriggerStay(other); });
}
void DeliverTriggerEnd(SceneObject& target, Collider& other) {
  ForEachComponent(target, [&](Component& c) { c.OnTriggerEnd(other); });
}

}  // namespace engine
