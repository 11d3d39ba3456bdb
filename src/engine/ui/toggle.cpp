#include "engine/ui/toggle.h"

namespace engine {

void Toggle::SetIsOn(bool on) {
  Apply(on, true);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  Apply(on, false);
}

void Toggle::Apply(bool on, bool notify, bool forced) {
  if (on == _isOn) return;
  ToggleGroup* g = _group.get();
  if (!on && !forced && g != nullptr && !g->allowSwitchOff) {
    // The choice stays made: this one goes off only when another of the group is on.
    bool another = false;
    for (const ToggleGroupMember* t : g->ActiveToggles()) another = another || t != this;
    if (!another) return;
  }
  _isOn = on;
  ShowGraphic();
  if (on && g != nullptr) g->TurnOthersOff(*this, notify);
  if (notify) onValueChanged.Invoke(_isOn);
}

void Toggle::SetGroup(ToggleGroup* group) {
  if (ToggleGroup* old = _group.get()) old->Leave(*this);
  _group = group;
  if (group == nullptr) return;
  group->Join(*this, *this);
  if (_isOn) group->TurnOthersOff(*this, false);
}

void Toggle::ShowGraphic() {
  if (graphic) graphic->SetDrawnAlpha(_isOn ? 1.0f : 0.0f);
}

void Toggle::OnEnabled() {
  ShowGraphic();
}

void Toggle::OnDestroyed() {
  if (ToggleGroup* g = _group.get()) g->Leave(*this);
}

void Toggle::Submit() {
  if (IsInteractable()) SetIsOn(!_isOn);
}

void Toggle::OnPointerClick(const PointerEventData&) {
  Submit();
}

}  // namespace engine
