#pragma once

#include <cassert>
#include <memory>

#include "engine/core/object.h"

namespace engine {

// A weak reference to a scene object, a component or a transform. It tests false once the target
// has been destroyed (at the end of the frame in which Destroy was asked for), so "if it still
// exists" is `if (ref)`. Holding a Ref never keeps anything alive.
//
// T is anything with `std::weak_ptr<LifeToken> lifeToken() const`.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}              // NOLINT(google-explicit-constructor)
  Ref(T* target) : _target(target) {  // NOLINT(google-explicit-constructor)
    if (target != nullptr) _token = target->lifeToken();
  }
  Ref(T& target) : Ref(&target) {}  // NOLINT(google-explicit-constructor)

  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
      : Ref(other.get()) {}  // NOLINT(google-explicit-constructor)

  // The target, or nullptr when it was never set or has been destroyed.
  T* get() const { return alive() ? _target : nullptr; }
  bool alive() const { return _target != nullptr && !_token.expired(); }
  explicit operator bool() const { return alive(); }

  T* operator->() const {
    assert(alive() && "Ref dereferenced after its target was destroyed");
    return get();
  }
  T& operator*() const {
    assert(alive() && "Ref dereferenced after its target was destroyed");
    return *get();
  }

  void Reset() {
    _target = nullptr;
    _token.reset();
  }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

 private:
  T* _target = nullptr;
  std::weak_ptr<LifeToken> _token;
};

}  // namespace engine
