#pragma once

#include "engine/core/scene.h"
#include "scenes/privacy_ui.h"

namespace engine {
class Engine;
}

// "Privacy": the start-up scene. On the first launch the start-policy card stands over a calm
// view of the country with the game frozen until the player ticks the consent box and presses
// "AcceptButton"; then the interstitial ads object is switched on and "MainMenu" is loaded.
// Every later launch goes straight on to "MainMenu".
void BuildPrivacyScene(engine::Scene& scene);
void RegisterPrivacyScene(engine::Engine& engine);

inline constexpr const char* kPrivacySceneName = "Privacy";
