/*
 * Polls the cancel button each frame to open or close the dialog, giving way to an open screen.
 * Two remembered values settle clashes within a frame: whether a screen was open at the last
 * check, and the frame in which Ask last ran.
 */
#include "ui/quit_confirmation.h"

#include "engine/core/time.h"
#include "engine/input/virtual_input.h"

using namespace engine;

void QuitConfirmation::OnFirstActivated() {
  if (SceneObject* box = dialog.get()) box->SetActive(false);
  _screenWasOpen = AnyScreenOpen();
}

bool QuitConfirmation::AnyScreenOpen() const {
  for (const Ref<SceneObject>& screen : screens) {
    if (const SceneObject* s = screen.get(); s != nullptr && s->activeInHierarchy()) return true;
  }
  return false;
}

bool QuitConfirmation::asking() const {
  const SceneObject* box = dialog.get();
  return box != nullptr && box->activeSelf();
}

void QuitConfirmation::Ask() {
  if (SceneObject* box = dialog.get()) box->SetActive(true);
  _askedOnFrame = Time::frameCount();
}

void QuitConfirmation::Stay() {
  if (SceneObject* box = dialog.get()) box->SetActive(false);
}

void QuitConfirmation::OnFrame() {
  // A screen that closed on this very key press had it; so did one open a frame ago.
  const bool screenOpen = AnyScreenOpen() || _screenWasOpen;
  // Updated before the early return, so it stays current in frames without a key press.
  _screenWasOpen = AnyScreenOpen();
  if (!VirtualInput::GetButtonDown(CANCEL_BUTTON)) return;
  if (asking()) {
    // A dialog opened earlier in this same frame is not closed again by the same press.
    if (_askedOnFrame != Time::frameCount()) Stay();
  } else if (!screenOpen) {
    Ask();
  }
}
