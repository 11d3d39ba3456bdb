#pragma once

namespace engine {
class Engine;
class Scene;
}  // namespace engine

// "UIDemo": the render demo's valley with a control panel over it, anchored to the top-left
// corner of the screen: a Play button (it clicks, and counts its presses in its label), a Sound
// toggle (the sound switch: the listener volume), a Volume slider that also drives the round
// fuel-style gauge beside it (an image with a radial fill, full at 1), and a hint card whose
// canvas group fades in and out every three seconds.
//
// Objects a test can find: "DemoCanvas", "Panel", "PlayButton", "PlayLabel", "SoundToggle",
// "VolumeSlider", "Gauge" (the background disc), "GaugeFill" (the filled image), "Hint" (the
// fading group).
void BuildUiDemoScene(engine::Scene& scene);
void RegisterUiDemoScene(engine::Engine& engine);

inline constexpr const char* kUiDemoScene = "UIDemo";

// The panel's layout, in canvas units of its 1280 x 720 reference: the panel's top-left corner
// sits kUiDemoMargin in from the screen's, and the gauge's centre sits at kUiDemoGaugeCentre from
// the panel's top-left corner (x right, y down).
inline constexpr float kUiDemoMargin = 24.0f;
inline constexpr float kUiDemoPanelWidth = 400.0f;
inline constexpr float kUiDemoPanelHeight = 432.0f;
inline constexpr float kUiDemoGaugeCentreX = 116.0f;
inline constexpr float kUiDemoGaugeCentreY = 316.0f;
inline constexpr float kUiDemoGaugeSize = 200.0f;
inline constexpr float kUiDemoStartVolume = 0.625f;
