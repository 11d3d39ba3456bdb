#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/input/input_source.h"
#include "engine/ui/text.h"

// One slot of one flight action on the settings screen's keys page: its label shows the bound
// key, pad button or stick direction; pressing it (click, tap, Enter, the pad's A) starts a
// capture: the label asks for a key, and the next key, pad button or stick push becomes the
// binding (FlightBindings::Assign: a source bound elsewhere swaps with this slot, and the status
// line says so). Escape, a click elsewhere or CAPTURE_SECONDS of nothing leaves the binding as it
// was; Backspace or Delete empties the slot. The press that is captured goes nowhere else: it
// neither moves the menu nor closes the screen. One capture runs at a time.
class KeyBindingButton : public engine::Component {
 public:
  static constexpr float CAPTURE_SECONDS = 8.0f;  // real time
  static constexpr const char* PROMPT = "Press a key\u2026";

  int action = 0;
  int slot = 0;
  engine::Ref<engine::Text> label;
  engine::Ref<engine::Text> status;  // the page's message line (optional)

  void StartCapture();
  bool capturing() const { return _capturing; }

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void OnFrame() override;

 private:
  void Finish(const engine::InputSource& source);
  void EndCapture();
  void Refresh();
  void Say(const std::string& text);

  bool _capturing = false;
  float _captureStart = 0.0f;
  int _shownRevision = -1;
};
