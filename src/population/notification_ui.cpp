/*
 * Drives one window in two ways. Pickup pictures go through ShowPicture, which refills a countdown
 * that OnFrame turns into opacity; text messages stop time and wait for OnButtonOk.
 */
#include "population/notification_ui.h"

#include "engine/core/log.h"
#include "engine/core/time.h"

// Stays true after a picture has faded out, because the fade changes only the opacity and leaves
// the window active.
bool NotificationUI::IsUIActive() const {
  const engine::SceneObject* shown = window.get();
  return shown != nullptr && shown->activeSelf();
}

void NotificationUI::OnFirstActivated() {
  Instance = this;
  if (engine::SceneObject* shown = window.get()) shown->SetActive(false);
}

void NotificationUI::OnFrame() {
  // Counts on below zero; the group clamps, so above 1 shows opaque and below 0 invisible.
  _alphaV -= engine::Time::deltaTime();
  if (engine::CanvasGroup* group = canvasGroup.get()) group->SetAlpha(_alphaV);
}

void NotificationUI::ShowNotificationCollected(int imageIndex) {
  // Tested while still signed: cast to size_t, -1 would become a huge index.
  if (imageIndex < 0 || imageIndex >= static_cast<int>(sprites.size())) {
    engine::Log::Error("NotificationUI: no picture for pickup kind " + std::to_string(imageIndex));
    return;
  }
  ShowPicture(sprites[static_cast<size_t>(imageIndex)]);
}

void NotificationUI::ShowNotificationFuel() {
  ShowPicture(imageLowFuel);
}

void NotificationUI::ShowPicture(const std::shared_ptr<engine::Texture>& picture) {
  if (engine::Image* shown = image.get()) shown->sprite = picture;
  // A pickup during a fade starts it over: 1.5 seconds in, the value is 0.5, and it jumps back to
  // 2.
  _alphaV = NOTIFICATION_SECONDS;
  if (engine::SceneObject* shown = window.get()) shown->SetActive(true);
}

void NotificationUI::ShowNotification(const std::string& text) {
  if (engine::Text* message = label.get()) message->text = text;
  engine::Time::SetTimeScale(0.0f);
  if (engine::SceneObject* shown = window.get()) shown->SetActive(true);
}

void NotificationUI::OnButtonOk() {
  engine::Time::SetTimeScale(1.0f);
  if (engine::SceneObject* shown = window.get()) shown->SetActive(false);
  LastNotificationTime = engine::Time::timeSinceSceneLoad();
}
