#include "app/page_events.h"

#include "engine/core/engine.h"
#include "level/pause_controller.h"
#include "ui/display_settings.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

void PauseRunningFlight() {
  if (!engine::Engine::Exists()) return;
  PauseController* pause = engine::FindFirst<PauseController>();
  if (pause != nullptr && pause->isActiveAndEnabled() && !pause->paused()) pause->Pause();
}

#ifdef __EMSCRIPTEN__
// The page calls these from its own event handlers, between frames: a hidden tab gets no frames,
// so its pause cannot wait for the next one.
extern "C" EMSCRIPTEN_KEEPALIVE void game_pause_flight() {
  PauseRunningFlight();
}

extern "C" EMSCRIPTEN_KEEPALIVE int game_fullscreen_on_tap() {
  return DisplaySettings::FullscreenOnTap() ? 1 : 0;
}
#endif
