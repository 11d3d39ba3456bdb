#pragma once

#include <atomic>
#include <memory>
#include <vector>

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
// The list is an immutable value; Add and Remove build a new one and swap it in with a
// compare-and-swap, retried until it succeeds, so a raise in progress keeps its snapshot.
//
// Subscribers add their handler when enabled and remove it when disabled; the handler's object
// must outlive its entry in the list.
template <class... Args>
class Event : public EventBase {
 public:
  using Handler = Callback<Args...>;
  using List = std::vector<Handler>;

  Event() = default;

  void Add(const Handler& handler) {
    Update([&](const List* old) {
      auto next = std::make_shared<List>(old ? *old : List{});
      next->push_back(handler);
      return next;
    });
  }
  template <class T>
  void Add(T* object, void (T::*method)(Args...)) {
    Add(Handler(object, method));
  }

  void Remove(const Handler& handler) {
    Update([&](const List* old) -> std::shared_ptr<List> {
      if (old == nullptr) return nullptr;
      for (size_t i = old->size(); i-- > 0;) {
        if ((*old)[i] == handler) {
          auto next = std::make_shared<List>(*old);
          next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
          return next;
        }
      }
      return nullptr;  // not in the list: nothing changes
    });
  }
  template <class T>
  void Remove(T* object, void (T::*method)(Args...)) {
    Remove(Handler(object, method));
  }

  bool HasSubscribers() const {
    auto list = Load();
    return list && !list->empty();
  }
  size_t Count() const {
    auto list = Load();
    return list ? list->size() : 0;
  }

  void Raise(Args... args) const {
    const std::shared_ptr<const List> snapshot = Load();
    if (!snapshot || snapshot->empty()) return;
    for (const Handler& handler : *snapshot) handler(args...);
  }

  size_t RemoveHandlersOf(const void* object) override {
    size_t removed = 0;
    Update([&](const List* old) -> std::shared_ptr<List> {
      removed = 0;
      if (old == nullptr) return nullptr;
      auto next = std::make_shared<List>();
      for (const Handler& h : *old) {
        if (h.object() == object) {
          ++removed;
        } else {
          next->push_back(h);
        }
      }
      return removed > 0 ? next : nullptr;
    });
    return removed;
  }

  // Drops every handler (tests, between cases).
  void Clear() {
    Update([](const List*) { return std::make_shared<List>(); });
  }

 private:
  using Ptr = std::shared_ptr<const List>;

#if defined(__cpp_lib_atomic_shared_ptr)
  Ptr Load() const {
    return _list.load();
  }
  bool Swap(Ptr& expected, Ptr desired) {
    return _list.compare_exchange_weak(expected, std::move(desired));
  }
  std::atomic<Ptr> _list;
#else
  Ptr Load() const {
    return std::atomic_load(&_list);
  }
  bool Swap(Ptr& expected, Ptr desired) {
    return std::atomic_compare_exchange_weak(&_list, &expected, std::move(desired));
  }
  Ptr _list;
#endif

  // Builds the next list from the current one and swaps it in; a null result means no change.
  template <class Build>
  void Update(Build build) {
    Ptr expected = Load();
    for (;;) {
      std::shared_ptr<List> next = build(expected.get());
      if (!next) return;
      if (Swap(expected, Ptr(std::move(next)))) return;
    }
  }
};

}  // namespace engine
