#include "ui/cross_fade_canvas_groups.h"

#include <algorithm>
#include <memory>

#include "engine/core/scene.h"
#include "ui/fader.h"

void CrossFadeCanvasGroups::Activate() {
  engine::CanvasGroup* to = toGroup.get();
  engine::CanvasGroup* from = fromGroup.get();
  for (CrossFadeCanvasGroups* swap : engine::FindAll<CrossFadeCanvasGroups>(true)) {
    swap->EndFadesOn(from, to);
  }
  if (to != nullptr) {
    to->sceneObject().SetActive(true);
    to->SetAlpha(0.0f);
    to->interactable = true;
  }
  if (from != nullptr) from->interactable = false;
  // The from-panel is switched off once both fades are over. A panel caught half faded in fades
  // out sooner than the other comes in, and switching it off then would end the fade-in too when
  // this component sits on it (the main menu's Back button does).
  auto fadesLeft = std::make_shared<int>((from != nullptr ? 1 : 0) + (to != nullptr ? 1 : 0));
  const engine::Ref<engine::SceneObject> fromObject(from != nullptr ? &from->sceneObject()
                                                                    : nullptr);
  auto fadeOver = [fadesLeft, fromObject] {
    if (--*fadesLeft == 0 && fromObject) fromObject->SetActive(false);
  };
  // The sequence form: the groups' own objects may be inactive when the swap starts.
  if (from != nullptr)
    _fades.push_back({from, StartSequence(Fader::FadeAlpha(from, false, speed, fadeOver))});
  if (to != nullptr)
    _fades.push_back({to, StartSequence(Fader::FadeAlpha(to, true, speed, fadeOver))});
}

void CrossFadeCanvasGroups::EndFadesOn(const engine::CanvasGroup* a, const engine::CanvasGroup* b) {
  std::erase_if(_fades, [&](const Fade& fade) {
    const engine::CanvasGroup* group = fade.group.get();
    const bool ends = group == nullptr || group == a || group == b;
    if (ends) StopSequence(fade.sequence);
    return ends;
  });
}
