#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace engine {

// The notification list of one control (a button's click, a slider's value change), filled by the
// scene: each control owns its own, unlike the static game events. Listeners run in the order
// they were added, over a snapshot (a listener may add or remove listeners; that counts from the
// next Invoke). A listener bound to a member function of a scene object or component is skipped
// once its target is destroyed, so a scene may bind controls to components that go away first.
template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  // Returns an id for RemoveListener.
  int AddListener(Listener listener) {
    _entries.push_back({++_lastId, std::move(listener)});
    return _lastId;
  }
  template <class T>
  int AddListener(T* target, void (T::*method)(Args...)) {
    if constexpr (std::is_base_of_v<Object, T>) {
      Ref<T> ref(target);
      return AddListener([ref, method](Args... args) {
        if (T* t = ref.get()) (t->*method)(args...);
      });
    } else {
      return AddListener([target, method](Args... args) { (target->*method)(args...); });
    }
  }
  void RemoveListener(int id) {
    std::erase_if(_entries, [id](const Entry& e) { return e.id == id; });
  }
  void RemoveAllListeners() { _entries.clear(); }
  size_t listenerCount() const { return _entries.size(); }

  void Invoke(Args... args) const {
    const std::vector<Entry> snapshot = _entries;
    for (const Entry& e : snapshot) e.listener(args...);
  }

 private:
  struct Entry {
    int id;
    Listener listener;
  };
  std::vector<Entry> _entries;
  int _lastId = 0;
};

}  // namespace engine
