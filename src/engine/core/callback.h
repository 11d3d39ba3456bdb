#pragma once

#include <cstring>
#include <type_traits>

namespace engine {

// The class a pointer to a member function belongs to.
template <class Method>
struct MethodTraits;
template <class T, class... Args>
struct MethodTraits<void (T::*)(Args...)> {
  using Class = T;
};

// A comparable callback: a free function, or an object and one of its member functions. Two
// callbacks are equal when they call the same function on the same object, which is what lets an
// event remove exactly the handler that was added. Holds no ownership of the object.
//
// A member function given at compile time (Bind) is called straight from the callback's one
// call; one given at run time goes through its pointer, a second indirect call. Both compare
// equal when they name the same function on the same object.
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

  template <auto Method>
  static Callback Bind(typename MethodTraits<decltype(Method)>::Class* object) {
    using T = typename MethodTraits<decltype(Method)>::Class;
    static_assert(std::is_same_v<decltype(Method), void (T::*)(Args...)>,
                  "the method must take the event's arguments and return nothing");
    Callback callback(object, Method);
    callback._thunk = &CallBound<Method, T>;
    return callback;
  }

  void operator()(Args... args) const { _thunk(*this, args...); }

  // The thunk is left out: it only tells how the same function is reached.
  friend bool operator==(const Callback& a, const Callback& b) {
    return a._object == b._object && std::memcmp(a._target, b._target, sizeof(a._target)) == 0;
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

  template <auto Method, class T>
  static void CallBound(const Callback& self, Args... args) {
    (static_cast<T*>(self._object)->*Method)(args...);
  }

  void* _object = nullptr;
  Thunk _thunk;
  alignas(void*) unsigned char _target[2 * sizeof(void*)];
};

}  // namespace engine
