#include "engine/core/component.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <vector>

#include "engine/core/engine.h"

#if defined(__SANITIZE_ADDRESS__)
#define GAME_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GAME_ASAN 1
#endif
#endif
#if defined(GAME_ASAN)
#include <sanitizer/asan_interface.h>
#endif

namespace engine {

namespace {

// Size classes of 16 bytes up to 1 KiB; larger components (rare) go to the heap as they are.
constexpr std::size_t kGranule = 16;
constexpr std::size_t kLargestPooled = 1024;
constexpr std::size_t kClasses = kLargestPooled / kGranule;
constexpr std::size_t kSlotsPerBlock = 64;
constexpr std::size_t kMinBlockBytes = 4096;
constexpr std::align_val_t kBlockAlignment{64};

// Free slots of one size: a list threaded through the slots themselves, then the untouched rest
// of the newest block. Blocks are kept for the life of the program (the high-water mark of each
// size), so a level that is loaded again reuses the slots of the last one.
struct SizeClass {
  void* freeList = nullptr;
  unsigned char* next = nullptr;
  unsigned char* end = nullptr;
};

class ComponentPool {
 public:
  void* Allocate(std::size_t size) {
    const std::size_t index = (size + kGranule - 1) / kGranule - 1;
    const std::size_t slot = (index + 1) * kGranule;
    std::lock_guard lock(_mutex);
    SizeClass& sizeClass = _classes[index];
    if (void* memory = sizeClass.freeList) {
      Unpoison(memory, slot);
      sizeClass.freeList = *static_cast<void**>(memory);
      return memory;
    }
    if (sizeClass.next == sizeClass.end) {
      const std::size_t bytes = std::max(kMinBlockBytes, slot * kSlotsPerBlock) / slot * slot;
      // On a cache line, so that a 64-byte component takes one line, not two.
      sizeClass.next = static_cast<unsigned char*>(::operator new(bytes, kBlockAlignment));
      _blocks.push_back(sizeClass.next);
      sizeClass.end = sizeClass.next + bytes;
      Poison(sizeClass.next, bytes);
    }
    void* memory = sizeClass.next;
    sizeClass.next += slot;
    Unpoison(memory, slot);
    return memory;
  }

  void Free(void* memory, std::size_t size) {
    const std::size_t index = (size + kGranule - 1) / kGranule - 1;
    std::lock_guard lock(_mutex);
    SizeClass& sizeClass = _classes[index];
    *static_cast<void**>(memory) = sizeClass.freeList;
    sizeClass.freeList = memory;
    Poison(memory, (index + 1) * kGranule);
  }

 private:
  // Under the address sanitizer a free slot stays poisoned, so that a use after destruction is
  // still reported as one.
  static void Poison([[maybe_unused]] void* memory, [[maybe_unused]] std::size_t bytes) {
#if defined(GAME_ASAN)
    ASAN_POISON_MEMORY_REGION(memory, bytes);
#endif
  }
  static void Unpoison([[maybe_unused]] void* memory, [[maybe_unused]] std::size_t bytes) {
#if defined(GAME_ASAN)
    ASAN_UNPOISON_MEMORY_REGION(memory, bytes);
#endif
  }

  std::mutex _mutex;
  std::array<SizeClass, kClasses> _classes{};
  std::vector<unsigned char*> _blocks;
};

// Never destroyed: components of static objects may be freed after every other static is gone.
ComponentPool& Pool() {
  static ComponentPool* pool = new ComponentPool();
  return *pool;
}

}  // namespace

void* Component::operator new(std::size_t size) {
  if (size == 0 || size > kLargestPooled) return ::operator new(size);
  return Pool().Allocate(size);
}

void Component::operator delete(void* memory, std::size_t size) noexcept {
  if (memory == nullptr) return;
  if (size == 0 || size > kLargestPooled) {
    ::operator delete(memory, size);
    return;
  }
  Pool().Free(memory, size);
}

// Over-aligned components (none today) keep the heap's aligned allocation.
void* Component::operator new(std::size_t size, std::align_val_t alignment) {
  return ::operator new(size, alignment);
}

void Component::operator delete(void* memory, std::size_t size,
                                std::align_val_t alignment) noexcept {
  ::operator delete(memory, size, alignment);
}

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

// The passes call these only for components that did not override them: drop out of the pass,
// so that the pass itself need not check anything after each call.
void Component::OnFrame() {
  _noFrameOverride = true;
  _object->scene().RemoveFromFrameList(*this);
}

void Component::OnPhysicsStep() {
  _noPhysicsOverride = true;
  _object->scene().RemoveFromPhysicsList(*this);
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
