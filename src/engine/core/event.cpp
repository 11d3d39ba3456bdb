#include "engine/core/event.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {
// Events are mostly static objects; this list is made by the first of them and so outlives
// them all.
std::vector<EventBase*>& Registry() {
  static std::vector<EventBase*> events;
  return events;
}
}  // namespace

EventBase::EventBase() {
  Registry().push_back(this);
}

EventBase::~EventBase() {
  std::erase(Registry(), this);
}

size_t EventBase::RemoveHandlersEverywhere(const void* object) {
  size_t removed = 0;
  for (EventBase* event : Registry()) removed += event->RemoveHandlersOf(object);
  return removed;
}

}  // namespace engine
