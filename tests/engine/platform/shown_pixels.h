#pragma once

#include <SDL.h>

#include <optional>

#include "engine/core/math.h"

namespace test {

// The colour (0..1) the X server shows at pixel (x, y) of `window` (from its top-left), or none
// where the window is not an X11 one.
std::optional<engine::vec3> ShownPixel(SDL_Window* window, int x, int y);
// Waits until the X server has handled every request sent so far.
void SyncWithDisplay(SDL_Window* window);

}  // namespace test
