#pragma once

#include <memory>

namespace engine {

// Liveness marker shared by an engine object and the weak references to it. The object holds the
// only strong pointer; destroying the object releases it, and every Ref<T> that watched it then
// tests false.
struct LifeToken {};

// Base of everything a Ref<T> can point at: scene objects and components.
class Object {
 public:
  Object() : _token(std::make_shared<LifeToken>()) {}
  virtual ~Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // The token watched by weak references. Valid until the object is destroyed.
  std::weak_ptr<LifeToken> lifeToken() const { return _token; }

  // True once Destroy has been asked for; the object stays usable until the end of the frame.
  bool destroyPending() const { return _destroyPending; }

 protected:
  // Called by the scene when the object is really gone: every Ref<T> to it tests false from now.
  void ReleaseLifeToken() { _token.reset(); }

 private:
  friend class Scene;
  std::shared_ptr<LifeToken> _token;
  bool _destroyPending = false;
};

}  // namespace engine
