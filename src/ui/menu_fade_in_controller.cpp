/*
 * Runs the start menu's entrance as a single sequence: it finds and activates the menu, hides the
 * elements, then reveals them in order with waits in between. The references are resolved again
 * after the waits, because an element may be destroyed meanwhile.
 */
#include "ui/menu_fade_in_controller.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "ui/fader.h"

namespace {

// Alpha per second: a full fade takes about 1.4 s, longer than the 0.5 s between the buttons, so
// their fades overlap.
constexpr float kButtonFadeSpeed = 0.7f;

// The menu is usually placed inactive, which the ordinary lookup does not see.
engine::SceneObject* FindMenuObject() {
  if (engine::SceneObject* active = engine::FindObject(MenuFadeInController::MAIN_MENU_OBJECT)) {
    return active;
  }
  // The first object with the name wins, active or not.
  for (const auto& object : engine::CurrentScene().objects()) {
    if (object->name() == MenuFadeInController::MAIN_MENU_OBJECT) return object.get();
  }
  return nullptr;
}

// Shows an image from transparent and cross-fades it in over `seconds` of game time.
void CrossFadeIn(engine::Image& image, float seconds) {
  image.SetEnabled(true);
  image.SetDrawnAlpha(0.0f);
  image.CrossFadeAlpha(1.0f, seconds);
}

}  // namespace

void MenuFadeInController::OnFirstActivated() {
  StartSequence(FadeInMenu());
}

engine::Sequence MenuFadeInController::FadeInMenu() {
  if (!mainMenu) mainMenu = FindMenuObject();
  if (!mainMenu) {
    engine::Log::Error(MISSING_MENU_ERROR);
    co_return;
  }

  mainMenu->SetActive(true);
  // No wait lies between activating the menu and hiding its elements, so they are not seen at full
  // strength first.
  if (engine::Image* logo = gameLogoImage.get()) logo->SetEnabled(false);
  for (engine::CanvasGroup* button : {playButton.get(), controlsButton.get()}) {
    if (button == nullptr) continue;
    button->interactable = false;
    button->SetAlpha(0.0f);
  }
  if (engine::Image* instructions = instructionsImage.get()) instructions->SetEnabled(false);

  co_await engine::WaitSeconds(3.0);

  if (engine::Image* logo = gameLogoImage.get()) {
    CrossFadeIn(*logo, 3.0f);
    // Shorter than the logo's 3 s fade, so the first button starts while the logo is still coming
    // in.
    co_await engine::WaitSeconds(2.0);
  }
  for (const engine::Ref<engine::CanvasGroup>* ref : {&playButton, &controlsButton}) {
    engine::CanvasGroup* button = ref->get();
    if (button == nullptr) continue;
    // Owned by this component, so stopping its sequences ends the button fades along with the
    // entrance itself.
    Fader::FadeAlpha(*this, button, true, kButtonFadeSpeed);
    button->interactable = true;
    co_await engine::WaitSeconds(0.5);
  }
  if (engine::Image* instructions = instructionsImage.get()) {
    CrossFadeIn(*instructions, 2.5f);
    co_await engine::WaitSeconds(2.0);
  }
}
