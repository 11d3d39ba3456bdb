/*
 * Keeps the member list and switches members through Toggle::Apply, so the state itself stays in
 * the toggles. Join and Leave are called by the toggle, which also keeps the matching reference to
 * its group.
 */
#include "engine/ui/toggle_group.h"

#include "engine/ui/toggle.h"

namespace engine {

void ToggleGroup::Join(Toggle& toggle) {
  for (const Ref<Toggle>& t : _toggles) {
    if (t.get() == &toggle) return;
  }
  _toggles.emplace_back(&toggle);
}

void ToggleGroup::Leave(Toggle& toggle) {
  // Also drops references whose toggle has gone.
  std::erase_if(_toggles, [&](const Ref<Toggle>& t) { return !t || t.get() == &toggle; });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> on;
  for (const Ref<Toggle>& t : _toggles) {
    if (Toggle* toggle = t.get(); toggle != nullptr && toggle->isOn()) on.push_back(toggle);
  }
  return on;
}

bool ToggleGroup::AnyTogglesOn() const {
  return !ActiveToggles().empty();
}

void ToggleGroup::TurnOthersOff(const Toggle& toggle, bool notify) {
  // A copy, since listeners run by Apply may join or leave toggles and change _toggles mid-loop.
  const std::vector<Ref<Toggle>> members = _toggles;
  for (const Ref<Toggle>& t : members) {
    Toggle* other = t.get();
    if (other == nullptr || other == &toggle || !other->isOn()) continue;
    other->Apply(false, notify);
  }
}

void ToggleGroup::SetAllTogglesOff() {
  const std::vector<Ref<Toggle>> members = _toggles;
  for (const Ref<Toggle>& t : members) {
    // Forced, or the group's rule would refuse the last one.
    if (Toggle* toggle = t.get(); toggle != nullptr && toggle->isOn())
      toggle->Apply(false, true, true);
  }
}

}  // namespace engine
