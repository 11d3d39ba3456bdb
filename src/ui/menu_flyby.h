#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

// Flies the menu's plane round a long, gently climbing and sinking loop in front of the camera,
// banked into the turn. Game time, so the view stands still while the game is frozen.
class MenuFlyby : public engine::Component {
 public:
  engine::vec3 centre{0.0f, 30.0f, 0.0f};
  engine::vec2 radii{40.0f, 16.0f};  // across and along the view
  float heading = 0.0f;              // the loop's turn about the vertical, radians
  float speed = 0.35f;               // radians of the loop per second
  float phase = 0.0f;

 protected:
  void OnCreated() override { Place(); }
  void OnFrame() override { Place(); }

 private:
  void Place();
};
