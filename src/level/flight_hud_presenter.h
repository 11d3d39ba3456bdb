#pragma once

#include <utility>
#include <vector>

#include "airplane/airplane_touch_control.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "level/game_progress_tracker.h"

// Keeps the flight screen's interface in step with the level, for what no game component does:
// the in-flight controls come in when play begins; what belongs to a fading picture (the start
// card, its title and level line with the logo; the instructions' caption with the
// instructions) follows that picture's drawn alpha, so the card comes and goes as one; the modal
// part of the notification window shows only while it has a message; the joystick's reach
// follows the screen's scale; and the level-complete banner comes up once every quota is met.
class FlightHudPresenter : public engine::Component {
 public:
  engine::Ref<engine::CanvasGroup> flightInfo;
  engine::Ref<GameProgressTracker> tracker;
  engine::Ref<engine::CanvasGroup> banner;
  engine::Ref<engine::Text> bannerText;
  engine::Ref<engine::SceneObject> notificationWindow;
  engine::Ref<engine::SceneObject> notificationMessage;
  engine::Ref<engine::Text> notificationText;
  engine::Ref<AirplaneTouchControl> joystick;
  engine::Ref<engine::Canvas> canvas;
  // The joystick's reach in canvas units; its pixels follow the canvas scale.
  float joystickReach = 90.0f;
  // Each pair's graphic is drawn at its image's drawn alpha (0 while the image is disabled).
  std::vector<std::pair<engine::Ref<engine::Image>, engine::Ref<engine::Graphic>>> followers;

  // The play event's handler: the in-flight controls fade in and take input.
  void HandlePlay();
  // The notification's OK: the message is read, so its part of the window goes with it.
  void HandleMessageDismissed();

  bool bannerShown() const { return _bannerShown; }

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void OnFrame() override;

 private:
  void ShowBanner();

  bool _bannerShown = false;
};
