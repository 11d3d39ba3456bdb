#include "ui/cross_fade_canvas_groups.h"

#include "ui/fader.h"

void CrossFadeCanvasGroups::Activate() {
  engine::CanvasGroup* to = toGroup.get();
  engine::CanvasGroup* from = fromGroup.get();
  if (to != nullptr) {
    to->sceneObject().SetActive(true);
    to->SetAlpha(0.0f);
    to->interactable = true;
  }
  if (from != nullptr) {
    from->interactable = false;
    const engine::Ref<engine::SceneObject> fromObject(&from->sceneObject());
    // The sequence form: the groups' own objects may be inactive when the swap starts.
    StartSequence(Fader::FadeAlpha(from, false, speed, [fromObject] {
      if (fromObject) fromObject->SetActive(false);
    }));
  }
  if (to != nullptr) StartSequence(Fader::FadeAlpha(to, true, speed));
}
