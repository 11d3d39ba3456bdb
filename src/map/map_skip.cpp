#include "map/map_skip.h"

#include "engine/input/input.h"

using namespace engine;

bool MapSkip::AnyPress() {
  if (Input::anyKeyDown()) return true;
  for (int b = 0; b < static_cast<int>(GamepadButton::Count); ++b) {
    if (Input::GetGamepadButtonDown(static_cast<GamepadButton>(b))) return true;
  }
  for (const PointerEvent& e : Input::pointerEvents()) {
    if (e.type == PointerEvent::Type::Down) return true;
  }
  return false;
}

void MapSkip::OnFrame() {
  if (!AnyPress()) return;
  if (CanvasGroup* group = screen.get()) group->SetAlpha(1.0f);
  if (MapVisuals* map = mapVisuals.get()) map->SkipToEnd();
}
