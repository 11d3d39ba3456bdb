#include "ui/menu_fade_out_controller.h"

#include "flight_events/ui_events_publisher.h"
#include "ui/fader.h"
#include "ui/menu_fade_in_controller.h"

void MenuFadeOutController::OnFirstActivated() {
  UIEventsPublisher::OnPlayEvent.Add<&MenuFadeOutController::FadeOut>(this);
}

void MenuFadeOutController::OnDisabled() {
  OnDeactivate();
}

void MenuFadeOutController::OnDestroyed() {
  OnDeactivate();
}

void MenuFadeOutController::OnDeactivate() {
  UIEventsPublisher::OnPlayEvent.Remove<&MenuFadeOutController::FadeOut>(this);
}

void MenuFadeOutController::FadeOut() {
  // A Play pressed while the menu still comes in ends its coming in, which would otherwise make
  // the buttons still to come visible and pressable again after they went.
  if (auto* fadeIn = GetComponent<MenuFadeInController>()) fadeIn->StopAllSequences();
  if (engine::CanvasGroup* play = playButton.get()) play->interactable = false;
  if (engine::CanvasGroup* controls = controlsButton.get()) controls->interactable = false;
  if (engine::Image* logo = gameLogoImage.get()) logo->CrossFadeAlpha(0.0f, 3.0f);
  Fader::FadeAlpha(*this, playButton.get(), false, 1.0f);
  Fader::FadeAlpha(*this, controlsButton.get(), false, 1.5f);
  if (engine::Image* instructions = instructionsImage.get())
    instructions->CrossFadeAlpha(0.0f, 2.0f);
}
