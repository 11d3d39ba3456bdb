#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>

#include "engine/core/callback.h"

namespace engine {

// Every live Event, so that the scene can find handlers left behind by a destroyed component.
class EventBase {
 public:
  EventBase();
  virtual ~EventBase();
  EventBase(const EventBase&) = delete;
  EventBase& operator=(const EventBase&) = delete;

  // Removes every handler that calls a member function of `object`; returns how many there were.
  virtual size_t RemoveHandlersOf(const void* object) = 0;

  // Over all live events: removes the handlers of `object` and returns how many there were.
  // A destroyed component that is still subscribed is a bug (it must unsubscribe when disabled);
  // the scene reports it and drops the stale handlers so that no raise calls freed memory.
  static size_t RemoveHandlersEverywhere(const void* object);
};

// A static multicast list of callbacks, the way every game event is published.
//
//  1. Empty at program start.
//  2. Add appends (the same handler twice is called twice); Remove takes out the most recently
//     added matching entry, and does nothing when there is none.
//  3. Raise calls the handlers in the order they were added, each with the same arguments, and
//     does nothing when the list is empty.
//  4. Raise works on the list as it was when raising began: handlers that add or remove handlers
//     change the list for the next raise only.
//
// The list is an immutable value, the handlers stored inline after a count; Add and Remove build
// a new one and swap it in with a compare-and-swap, retried until it succeeds. A raise reads the
// current list with one load and walks it: no lock, no reference count, no copy. A list that is
// swapped out while a raise of this event is running is kept until the outermost raise ends, so
// the raise in progress keeps its snapshot; otherwise it is freed at once.
//
// Events belong to the game thread: raise, add and remove there. Subscribers add their handler
// when enabled and remove it when disabled; the handler's object must outlive its entry in the
// list.
template <class... Args>
class Event : public EventBase {
 public:
  using Handler = Callback<Args...>;
  static_assert(std::is_trivially_copyable_v<Handler> && std::is_trivially_destructible_v<Handler>,
                "lists copy handlers as plain bytes and never destroy them");

  Event() = default;
  ~Event() override {
    List::Free(_list.load(std::memory_order_acquire));
    FreeRetired();
  }

  void Add(const Handler& handler) {
    Update([&](const List* old) {
      const size_t count = List::Size(old);
      List* next = List::Make(count + 1);
      for (size_t i = 0; i < count; ++i) next->Set(i, old->begin()[i]);
      next->Set(count, handler);
      return Change{next};
    });
  }
  template <class T>
  void Add(T* object, void (T::*method)(Args...)) {
    Add(Handler(object, method));
  }
  // The faster form for a method known at compile time: Add<&T::Method>(object).
  template <auto Method>
  void Add(typename MethodTraits<decltype(Method)>::Class* object) {
    Add(Handler::template Bind<Method>(object));
  }

  void Remove(const Handler& handler) {
    Update([&](const List* old) {
      for (size_t i = List::Size(old); i-- > 0;) {
        if (old->begin()[i] == handler)
          return Change{Without(old, [i](size_t j) { return j == i; })};
      }
      return Change{};  // not in the list: nothing changes
    });
  }
  template <class T>
  void Remove(T* object, void (T::*method)(Args...)) {
    Remove(Handler(object, method));
  }
  template <auto Method>
  void Remove(typename MethodTraits<decltype(Method)>::Class* object) {
    Remove(Handler::template Bind<Method>(object));
  }

  bool HasSubscribers() const { return _list.load(std::memory_order_acquire) != nullptr; }
  size_t Count() const { return List::Size(_list.load(std::memory_order_acquire)); }

  void Raise(Args... args) const {
    const List* list = _list.load(std::memory_order_acquire);
    if (list == nullptr) return;
    RaiseScope scope(*this);
    for (const Handler *h = list->begin(), *end = list->end(); h != end; ++h) (*h)(args...);
  }

  size_t RemoveHandlersOf(const void* object) override {
    size_t removed = 0;
    Update([&](const List* old) {
      removed = 0;
      for (size_t i = 0; i < List::Size(old); ++i) removed += old->begin()[i].object() == object;
      if (removed == 0) return Change{};
      return Change{Without(old, [&](size_t j) { return old->begin()[j].object() == object; })};
    });
    return removed;
  }

  // Drops every handler (tests, between cases).
  void Clear() {
    Update([](const List* old) { return old == nullptr ? Change{} : Change{nullptr}; });
  }

 private:
  // One allocation: this header, then `count` handlers. Never empty: the empty list is nullptr.
  struct List {
    size_t count = 0;
    List* retiredNext = nullptr;  // the chain of lists waiting for a raise to end

    static List* Make(size_t count) {
      static_assert(alignof(Handler) <= alignof(List) && sizeof(List) % alignof(Handler) == 0);
      return new (::operator new(Bytes(count))) List{count};
    }
    static void Free(const List* list) {
      if (list != nullptr) ::operator delete(const_cast<List*>(list), Bytes(list->count));
    }
    static size_t Bytes(size_t count) { return sizeof(List) + count * sizeof(Handler); }
    static size_t Size(const List* list) { return list == nullptr ? 0 : list->count; }

    const Handler* begin() const { return reinterpret_cast<const Handler*>(this + 1); }
    const Handler* end() const { return begin() + count; }
    void Set(size_t index, const Handler& handler) {
      new (reinterpret_cast<Handler*>(this + 1) + index) Handler(handler);
    }
  };

  // What an update makes of the current list: nothing (unchanged), or the next list (nullptr
  // for empty).
  struct Change {
    Change() = default;
    explicit Change(List* list) : changed(true), next(list) {}
    bool changed = false;
    List* next = nullptr;
  };

  // A new list of the handlers of `old` for which `drop(index)` is false, or nullptr for none.
  template <class Drop>
  static List* Without(const List* old, Drop drop) {
    size_t kept = 0;
    for (size_t j = 0; j < old->count; ++j) kept += drop(j) ? 0 : 1;
    if (kept == 0) return nullptr;
    List* next = List::Make(kept);
    size_t out = 0;
    for (size_t j = 0; j < old->count; ++j) {
      if (!drop(j)) next->Set(out++, old->begin()[j]);
    }
    return next;
  }

  // Counts the raises of this event in progress (raises nest when a handler raises again). The
  // last one to end frees the lists retired meanwhile: the count then drops to the bare flag.
  class RaiseScope {
   public:
    explicit RaiseScope(const Event& event) : _event(event) { ++_event._raiseState; }
    ~RaiseScope() {
      if (--_event._raiseState == kListsRetired) _event.FreeRetired();
    }
    RaiseScope(const RaiseScope&) = delete;
    RaiseScope& operator=(const RaiseScope&) = delete;

   private:
    const Event& _event;
  };

  // Builds the next list from the current one and swaps it in; when another change came in
  // between, the list built is dropped and built again from the one that won.
  template <class Build>
  void Update(Build build) {
    const List* expected = _list.load(std::memory_order_acquire);
    for (;;) {
      const Change change = build(expected);
      if (!change.changed) return;
      if (_list.compare_exchange_weak(expected, change.next, std::memory_order_acq_rel,
                                      std::memory_order_acquire)) {
        Retire(expected);
        return;
      }
      List::Free(change.next);
    }
  }

  // The list swapped out: freed now, or when the raises walking it are over.
  void Retire(const List* old) const {
    if (old == nullptr) return;
    if ((_raiseState & ~kListsRetired) == 0) {
      List::Free(old);
      return;
    }
    List* list = const_cast<List*>(old);
    list->retiredNext = _retired;
    _retired = list;
    _raiseState |= kListsRetired;
  }
  void FreeRetired() const {
    while (List* list = _retired) {
      _retired = list->retiredNext;
      List::Free(list);
    }
    _raiseState &= ~kListsRetired;
  }

  // The raises in progress, plus kListsRetired while retired lists wait for them to end.
  static constexpr uint32_t kListsRetired = 0x80000000u;

  std::atomic<const List*> _list{nullptr};
  mutable uint32_t _raiseState = 0;
  mutable List* _retired = nullptr;
};

}  // namespace engine
