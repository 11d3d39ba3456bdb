#include "engine/ui/toggle_group.h"

#include <algorithm>

namespace engine {

void ToggleGroup::Join(Component& owner, ToggleGroupMember& member) {
  for (const Entry& e : _members) {
    if (e.member == &member) return;
  }
  _members.push_back({Ref<Component>(owner), &member});
}

void ToggleGroup::Leave(const ToggleGroupMember& member) {
  std::erase_if(_members, [&](const Entry& e) { return !e.owner || e.member == &member; });
}

std::vector<ToggleGroupMember*> ToggleGroup::Members() const {
  std::vector<ToggleGroupMember*> alive;
  for (const Entry& e : _members) {
    if (e.owner) alive.push_back(e.member);
  }
  return alive;
}

std::vector<ToggleGroupMember*> ToggleGroup::ActiveToggles() const {
  std::vector<ToggleGroupMember*> on = Members();
  std::erase_if(on, [](const ToggleGroupMember* m) { return !m->isOn(); });
  return on;
}

bool ToggleGroup::AnyTogglesOn() const {
  return !ActiveToggles().empty();
}

void ToggleGroup::TurnOthersOff(const ToggleGroupMember& member, bool notify) {
  // A snapshot: a listener may make a toggle join or leave while the others go off.
  for (ToggleGroupMember* other : Members()) {
    if (other == &member || !other->isOn()) continue;
    other->SwitchOffForGroup(notify, false);
  }
}

void ToggleGroup::SetAllTogglesOff() {
  for (ToggleGroupMember* member : Members()) {
    if (member->isOn()) member->SwitchOffForGroup(true, true);
  }
}

}  // namespace engine
