#include "scenes/privacy_scene.h"

#include "engine/core/engine.h"
#include "scenes/menu_country.h"
#include "scenes/privacy_ui.h"
#include "scenes/ui_kit.h"

using namespace engine;
using namespace ui_kit;

void BuildPrivacyScene(Scene& scene) {
  BuildMenuCountry(scene, false);
  // BuildPrivacyUi needs this source for its clicks but does not create one, so a scene that
  // carries the UI has to provide it.
  MakeSoundFxSource(scene);
  BuildPrivacyUi(scene);
}

void RegisterPrivacyScene(Engine& engine) {
  engine.RegisterScene(kPrivacySceneName, BuildPrivacyScene);
}
