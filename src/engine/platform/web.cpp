#include "engine/platform/web.h"

#ifdef __EMSCRIPTEN__
#include <SDL.h>
#include <emscripten.h>

#endif

namespace engine::web {

#ifdef __EMSCRIPTEN__

std::string StorageProblem() {
  // The page mounts the data folder on the browser's storage before main runs, and leaves
  // the reason here when it cannot.
  return emscripten_run_script_string("String(Module.gameStorageProblem || '')");
}

void PersistStorage() {
  EM_ASM({
    if (Module.gamePersist) Module.gamePersist();
  });
}

void NotifyStopped() {
  EM_ASM({
    if (Module.gameStopped) Module.gameStopped();
  });
}

void AskMotionPermission() {
  EM_ASM({
    if (Module.gameAskMotion) Module.gameAskMotion();
  });
}

#else

std::string StorageProblem() {
  return {};
}
void PersistStorage() {}
void NotifyStopped() {}
void AskMotionPermission() {}

#endif

}  // namespace engine::web

#ifdef __EMSCRIPTEN__
// The browser's back gesture (and the page's own back handling) reaches the game as the phone's
// back key, which the game reads as Cancel.
extern "C" EMSCRIPTEN_KEEPALIVE void game_back_pressed() {
  for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
    SDL_Event event{};
    event.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = SDLK_AC_BACK;
    event.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
    SDL_PushEvent(&event);
  }
}
#endif
