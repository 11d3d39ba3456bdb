#include "app/page_events.h"

#include "engine/core/engine.h"
#include "engine/services/settings_store.h"
#include "level/pause_controller.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

void PauseRunningFlight() {
  if (!engine::Engine::Exists()) return;
  PauseController* pause = engine::FindFirst<PauseController>();
  if (pause != nullptr && pause->isActiveAndEnabled() && !pause->paused()) pause->Pause();
}

bool WebFullscreenOnTap() {
  return engine::Settings::GetInt(kWebFullscreenKey, 1) != 0;
}

void SetWebFullscreenOnTap(bool on) {
  engine::Settings::SetInt(kWebFullscreenKey, on ? 1 : 0);
}

#ifdef __EMSCRIPTEN__
// The page calls these from its own event handlers, between frames: a hidden tab gets no frames,
// so its pause cannot wait for the next one.
extern "C" EMSCRIPTEN_KEEPALIVE void game_pause_flight() {
  PauseRunningFlight();
}

extern "C" EMSCRIPTEN_KEEPALIVE int game_fullscreen_on_tap() {
  return WebFullscreenOnTap() ? 1 : 0;
}
#endif
