#include "airplane/key_binding_button.h"

#include "airplane/flight_bindings.h"
#include "engine/core/time.h"
#include "engine/input/input.h"

using namespace engine;

namespace {

Ref<KeyBindingButton>& Current() {
  static Ref<KeyBindingButton> current;
  return current;
}

}  // namespace

void KeyBindingButton::OnEnabled() {
  _shownRevision = -1;
  Refresh();
}

void KeyBindingButton::OnDisabled() {
  if (_capturing) EndCapture();
}

void KeyBindingButton::StartCapture() {
  if (_capturing) {  // a second press on the same slot gives up
    EndCapture();
    Say("Not changed.");
    return;
  }
  if (KeyBindingButton* other = Current().get(); other != nullptr && other != this) {
    other->EndCapture();
  }
  Current() = this;
  _capturing = true;
  _captureStart = Time::realTime();
  Input::BeginCapture();
  if (Text* t = label.get()) t->text = PROMPT;
  Say(std::string("Press the key or pad button for ") + FlightBindings::Label(action) +
      ". Escape cancels, Backspace clears.");
}

void KeyBindingButton::EndCapture() {
  _capturing = false;
  if (Current().get() == this) {
    Current() = nullptr;
    Input::CancelCapture();
  }
  _shownRevision = -1;
  Refresh();
}

void KeyBindingButton::OnFrame() {
  if (!_capturing) {
    Refresh();
    return;
  }
  InputSource source;
  if (Input::TakeCapture(source)) {
    Finish(source);
  } else if (Time::realTime() - _captureStart > CAPTURE_SECONDS) {
    EndCapture();
    Say("Not changed.");
  }
}

void KeyBindingButton::Finish(const InputSource& source) {
  const std::string what = FlightBindings::Label(action);
  if (source.none() || source == InputSource::Key(KeyCode::Escape)) {
    EndCapture();
    Say("Not changed.");
    return;
  }
  const bool clear =
      source == InputSource::Key(KeyCode::Backspace) || source == InputSource::Key(KeyCode::Delete);
  const InputSource before = FlightBindings::Load()[action][slot];
  const int swapped = FlightBindings::Assign(action, slot, clear ? InputSource{} : source);
  EndCapture();
  if (clear) {
    Say(what + ": " + before.DisplayName() + " removed.");
  } else if (swapped >= 0) {
    Say(source.DisplayName() + " was " + FlightBindings::Label(swapped) + ": swapped, " +
        FlightBindings::Label(swapped) + " is now " + before.DisplayName() + ".");
  } else {
    Say(what + " is now " + source.DisplayName() + ".");
  }
}

void KeyBindingButton::Refresh() {
  if (_capturing || _shownRevision == FlightBindings::revision()) return;
  _shownRevision = FlightBindings::revision();
  if (Text* t = label.get()) t->text = FlightBindings::Load()[action][slot].DisplayName();
}

void KeyBindingButton::Say(const std::string& text) {
  if (Text* t = status.get()) t->text = text;
}
