#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <new>
#include <string>

#include "engine/core/contact.h"
#include "engine/core/object.h"
#include "engine/core/sequence.h"

namespace engine {

class SceneObject;
class Transform;
class Scene;

// Base of every behaviour placed on a scene object. A component is created by
// SceneObject::AddComponent and destroyed with its object (or by Destroy(component)).
//
// Lifecycle, in the order the scene calls it:
//  - OnCreated: once, when the object is created active or first becomes active in its hierarchy.
//  - OnEnabled: each time the component becomes enabled while its object is active.
//  - OnFirstActivated: once, before the first OnFrame/OnPhysicsStep, on the first frame the
//    component is enabled and active.
//  - OnFrame: every frame; OnPhysicsStep: every fixed physics step.
//  - OnDisabled: when it stops being enabled-and-active (also before it is destroyed).
//  - OnDestroyed: once, when it is really destroyed at the end of the frame (only if OnCreated
//  ran).
// A component that does not override OnFrame or OnPhysicsStep is dropped from those passes after
// the first call and costs nothing per frame from then on.
class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  // Components come from pools of equal-sized slots rather than from wherever the heap has room
  // beside their objects: components made one after another sit side by side, so the frame and
  // physics-step passes walk memory in order instead of jumping between objects.
  static void* operator new(std::size_t size);
  static void operator delete(void* memory, std::size_t size) noexcept;
  static void* operator new(std::size_t size, std::align_val_t alignment);
  static void operator delete(void* memory, std::size_t size, std::align_val_t alignment) noexcept;

  SceneObject& sceneObject() const { return *_object; }
  Transform& transform() const;
  const std::string& name() const;
  const std::string& tag() const;

  // The designer's switch. A disabled component gets no frame or physics-step callbacks.
  bool enabled() const { return _enabled; }
  void SetEnabled(bool enabled);
  // Enabled and on an object active in its hierarchy.
  bool isActiveAndEnabled() const { return _inEnabledState; }

  // Lookups relative to this component's object.
  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInParent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;

  // The object reset operation: components that can be put back to their starting state override
  // it. The object resetter calls it on every component of the object it resets.
  virtual void Reset() {}

  // Timed sequences owned by this component. The first pass runs inside StartSequence. A sequence
  // ends early when this component is destroyed or its object is deactivated in its hierarchy.
  SequenceId StartSequence(Sequence sequence);
  void StopSequence(SequenceId id);
  void StopAllSequences();

  // Runs an own member function once after `delaySeconds` of game time, after the frame callbacks
  // of the frame in which the delay is over. Cancelled when this component is destroyed.
  template <class T>
  void ScheduleCall(void (T::*method)(), float delaySeconds) {
    T* self = static_cast<T*>(this);
    ScheduleCallImpl([self, method] { (self->*method)(); }, delaySeconds);
  }
  void CancelScheduledCalls();

 protected:
  virtual void OnCreated() {}
  virtual void OnEnabled() {}
  virtual void OnFirstActivated() {}
  // Not overridden: the component leaves that pass the first time it is called.
  virtual void OnFrame();
  virtual void OnPhysicsStep();
  virtual void OnDisabled() {}
  virtual void OnDestroyed() {}

  // Contacts, delivered after each physics step to the components of the collider's object and
  // of its body's object.
  virtual void OnCollisionBegin(const Collision& /*collision*/) {}
  virtual void OnCollisionEnd(const Collision& /*collision*/) {}
  virtual void OnTriggerBegin(Collider& /*other*/) {}
  virtual void OnTriggerStay(Collider& /*other*/) {}
  virtual void OnTriggerEnd(Collider& /*other*/) {}

 private:
  friend class Scene;
  friend class SceneObject;
  friend void DeliverCollisionBegin(SceneObject&, const Collision&);
  friend void DeliverCollisionEnd(SceneObject&, const Collision&);
  friend void DeliverTriggerBegin(SceneObject&, Collider&);
  friend void DeliverTriggerStay(SceneObject&, Collider&);
  friend void DeliverTriggerEnd(SceneObject&, Collider&);

  void ScheduleCallImpl(std::function<void()> call, float delaySeconds);

  SceneObject* _object = nullptr;
  bool _enabled = true;
  bool _created = false;         // OnCreated has run
  bool _inEnabledState = false;  // OnEnabled was the last of OnEnabled/OnDisabled delivered
  bool _started = false;         // OnFirstActivated has run
  bool _startQueued = false;     // waiting in the scene's first-activation queue
  bool _destroyed = false;       // OnDestroyed has run
  bool _noFrameOverride = false;
  bool _noPhysicsOverride = false;
  int32_t _frameSlot = -1;    // index in the scene's frame list, or -1
  int32_t _physicsSlot = -1;  // index in the scene's physics-step list, or -1
};

}  // namespace engine

#include "engine/core/scene_object.h"

namespace engine {

template <class T>
T* Component::GetComponent() const {
  return _object->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInParent() const {
  return _object->GetComponentInParent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return _object->GetComponentInChildren<T>(includeInactive);
}

}  // namespace engine
