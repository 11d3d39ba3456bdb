#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

// The notification window of the flight screen. A collected pickup puts its picture in the
// window, which shows at full opacity for a second and fades out over the next; a modal text
// message freezes the game until OK is pressed. One per flight screen, reached through Instance.
// The window is hidden when this component is first activated, so it belongs on an object above
// the window (the canvas, say), not on the window itself, or its countdown would stop with it.
class NotificationUI : public engine::Component {
 public:
  // The notification UI of the current scene: set when one is first activated; tests false once
  // that one is destroyed.
  static inline engine::Ref<NotificationUI> Instance;
  // Time since the level was loaded at which the last modal message was dismissed.
  static inline float LastNotificationTime = 0.0f;

  // Placed in the scene.
  engine::Ref<engine::SceneObject> window;  // the panel, hidden and shown as a whole
  engine::Ref<engine::Text> label;          // text of the modal message
  engine::Ref<engine::Image> image;         // picture of the notification
  std::array<std::shared_ptr<engine::Texture>, 3> sprites{};  // one picture per pickup kind
  std::shared_ptr<engine::Texture> imageLowFuel;              // picture of a collected fuel item
  engine::Ref<engine::CanvasGroup> canvasGroup;               // fades the notification

  // Whether the window itself is shown.
  bool IsUIActive() const;

  // Shows the picture of pickup kind `imageIndex` and restarts the two-second fade.
  void ShowNotificationCollected(int imageIndex);
  // Shows the fuel picture and restarts the two-second fade.
  void ShowNotificationFuel();
  // Shows `text` and freezes the game (time scale 0) until OnButtonOk.
  void ShowNotification(const std::string& text);
  // The OK button: time runs again and the window is hidden.
  void OnButtonOk();

  float alphaV() const { return _alphaV; }

  // Seconds of a fade countdown: one at full opacity, one fading.
  static constexpr float NOTIFICATION_SECONDS = 2.0f;

 protected:
  void OnFirstActivated() override;
  void OnFrame() override;

 private:
  void ShowPicture(const std::shared_ptr<engine::Texture>& picture);

  float _alphaV = 0.0f;
};
