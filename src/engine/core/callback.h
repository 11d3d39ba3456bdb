#pragma once

#include <cstring>
#include <type_traits>

namespace engine {

// A comparable callback: a free function, or an object and one of its member functions. Two
// callbacks are equal when they call the same function on the same object, which is what lets an
// event remove exactly the handler that was added. Holds no ownership of the object.
template <class... Args>
class Callback {
 public:
  using FreeFunction = void (*)(Args...);

  Callback(FreeFunction function) : _thunk(&CallFree) {  // NOLINT(google-explicit-constructor)
    std::memset(_target, 0, sizeof(_target));
    std::memcpy(_target, &function, sizeof(function));
  }

  template <class T>
  Callback(T* object, void (T::*method)(Args...)) : _object(object), _thunk(&CallMember<T>) {
    using Method = void (T::*)(Args...);
    static_assert(sizeof(Method) <= sizeof(_target), "member function pointer too large");
    std::memset(_target, 0, sizeof(_target));
    std::memcpy(_target, &method, sizeof(method));
  }

  void operator()(Args... args) const { _thunk(*this, args...); }

  friend bool operator==(const Callback& a, const Callback& b) {
    return a._object == b._object && a._thunk == b._thunk &&
           std::memcmp(a._target, b._target, sizeof(a._target)) == 0;
  }

  // The object a member callback calls, or nullptr for a free function.
  const void* object() const { return _object; }

 private:
  using Thunk = void (*)(const Callback&, Args...);

  static void CallFree(const Callback& self, Args... args) {
    FreeFunction function;
    std::memcpy(&function, self._target, sizeof(function));
    function(args...);
  }

  template <class T>
  static void CallMember(const Callback& self, Args... args) {
    using Method = void (T::*)(Args...);
    Method method;
    std::memcpy(&method, self._target, sizeof(method));
    (static_cast<T*>(self._object)->*method)(args...);
  }

  void* _object = nullptr;
  Thunk _thunk;
  alignas(void*) unsigned char _target[2 * sizeof(void*)];
};

}  // namespace engine
