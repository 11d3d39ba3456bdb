/*
 * Keeps the flight overlay in step with the game, partly by event and partly by polling. The play
 * event opens the flight panel; each frame then updates opacities, the message and the joystick's
 * reach, and watches the tracker for completion, which opens the banner once. An unset reference
 * just drops its part.
 */
#include "level/flight_hud_presenter.h"

#include <string>

#include "flight_events/ui_events_publisher.h"
#include "game_state/game_model.h"
#include "ui/fader.h"

using namespace engine;

void FlightHudPresenter::OnEnabled() {
  UIEventsPublisher::OnPlayEvent.Add<&FlightHudPresenter::HandlePlay>(this);
}

void FlightHudPresenter::OnDisabled() {
  UIEventsPublisher::OnPlayEvent.Remove<&FlightHudPresenter::HandlePlay>(this);
}

void FlightHudPresenter::HandlePlay() {
  CanvasGroup* group = flightInfo.get();
  if (group == nullptr) return;
  group->interactable = true;
  Fader::FadeAlpha(*this, group, true, 1.5f);
}

void FlightHudPresenter::HandleMessageDismissed() {
  // Emptying the text is enough: the next OnFrame finds it empty and switches the message object
  // off.
  if (Text* text = notificationText.get()) text->text.clear();
}

void FlightHudPresenter::OnFrame() {
  for (const auto& [picture, graphic] : followers) {
    const Image* image = picture.get();
    Graphic* follower = graphic.get();
    if (image == nullptr || follower == nullptr) continue;
    // A disabled picture counts as transparent, so its follower does not stay visible alone.
    follower->SetDrawnAlpha(image->enabled() ? image->drawnAlpha() : 0.0f);
  }
  if (SceneObject* message = notificationMessage.get()) {
    const SceneObject* window = notificationWindow.get();
    const Text* text = notificationText.get();
    const bool show =
        window != nullptr && window->activeSelf() && text != nullptr && !text->text.empty();
    if (message->activeSelf() != show) message->SetActive(show);
  }
  if (AirplaneTouchControl* stick = joystick.get()) {
    // Recomputed each frame to follow changes of canvas scale: a reach of 50 at scale 2 gives 100.
    if (const Canvas* c = canvas.get()) stick->maxHandleDistance = joystickReach * c->scale();
  }
  const GameProgressTracker* progress = tracker.get();
  if (!_bannerShown && progress != nullptr && progress->levelCompleted()) ShowBanner();
}

void FlightHudPresenter::ShowBanner() {
  // Set before the banner is looked up, so that a scene without one does not retry every frame.
  _bannerShown = true;
  if (CanvasGroup* group = flightInfo.get()) group->interactable = false;
  CanvasGroup* group = banner.get();
  if (group == nullptr) return;
  if (Text* text = bannerText.get()) {
    const std::string place = GameModel::LocationName();
    text->text = place.empty() ? "On to the next town" : "You reached " + place + "!";
  }
  // Made transparent before activation, so the banner does not flash at full opacity ahead of its
  // fade.
  group->SetAlpha(0.0f);
  group->sceneObject().SetActive(true);
  Fader::FadeAlpha(*this, group, true, 1.2f);
}
