#pragma once

#include <SDL.h>

#include <optional>

#include "engine/core/math.h"

namespace test {

bool IsX11Window(SDL_Window* window);
// Waits (up to two seconds) until the X server shows the window; false if it does not.
bool WaitUntilViewable(SDL_Window* window);
// The colour (0..1) the X server shows at pixel (x, y) of `window` (from its top-left), or none
// where the window is not an X11 one.
std::optional<engine::vec3> ShownPixel(SDL_Window* window, int x, int y);
// Waits until the X server has handled every request sent so far.
void SyncWithDisplay(SDL_Window* window);

}  // namespace test
