#pragma once

namespace engine {
class Engine;
class Scene;
}  // namespace engine

// "RenderDemo": a small valley that shows what the renderer does: height-field terrain, lit
// flat-shaded meshes, exponential fog, the generated sky, a plane leaving a trail, a spinning
// pickup ring, and a town label in 3D text on a sprite backing. Its objects "NearMarker" and
// "FarMarker" are two identical boxes, one close to the camera and one deep in the fog.
void BuildRenderDemoScene(engine::Scene& scene);
void RegisterRenderDemoScene(engine::Engine& engine);

inline constexpr const char* kRenderDemoScene = "RenderDemo";
