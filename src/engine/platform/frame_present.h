#pragma once

namespace engine {

class RenderSystem;
class WindowPlatform;

// Lets the renderer draw a still screen's changed parts straight onto the window's back buffer,
// shown by copying those parts instead of swapping, where that pays: the GL rasterises on the CPU
// (where every pixel a swap presents costs) and the window can copy parts of its back buffer.
// Elsewhere (a GPU) every frame is swapped under the window's vsync: a part copy ignores the swap
// interval and may tear, for under a millisecond saved. Returns whether parts are shown.
bool ShowPartsWherePays(RenderSystem& renderer, WindowPlatform& platform);
// Stops that (before the platform goes away).
void StopShowingParts(RenderSystem& renderer);
// After the engine's frame: tells the platform how to show it. Nothing new: the window keeps
// showing the last frame. Drawn onto the kept back buffer: its changed parts. Otherwise a swap.
void HandOverFrame(const RenderSystem& renderer, WindowPlatform& platform);

}  // namespace engine
