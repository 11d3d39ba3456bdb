#pragma once

// The pieces the flight screen's builders share (flight_hud.cpp builds the controls and the
// in-flight information, flight_hud_menus.cpp the start menu and the dialogs). Only those two
// include this.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "airplane/airplane_touch_control.h"
#include "airplane/controls_prefs.h"
#include "airplane/controls_setting.h"
#include "airplane/key_button.h"
#include "airplane/mobile_input_dependent_content.h"
#include "airplane/mobile_input_ui_activator.h"
#include "airplane/tilt_input_calibration.h"
#include "engine/core/component.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/input/tilt_input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "flight_events/revive_permission_provider.h"
#include "flight_events/ui_events_publisher.h"
#include "fuel/fuel_progress_bar_circle.h"
#include "game_state/game_model.h"
#include "level/flight_hud_presenter.h"
#include "level/game_progress_tracker.h"
#include "level/level_fail_controller.h"
#include "level/pause_button.h"
#include "level/pause_controller.h"
#include "level/pickup_quota_counter.h"
#include "level/restart_level_button.h"
#include "map/start_screen.h"
#include "population/notification_ui.h"
#include "scenes/flight_hud.h"
#include "scenes/flight_hud_pictures.h"
#include "scenes/settings_screen.h"
#include "scenes/ui_kit.h"
#include "ui/back_button.h"
#include "ui/cross_fade_canvas_groups.h"
#include "ui/fader.h"
#include "ui/gamepad_hint.h"
#include "ui/menu_fade_in_controller.h"
#include "ui/menu_fade_out_controller.h"

namespace flight_hud_parts {

using namespace engine;
using ui_kit::At;
using ui_kit::Centered;
using ui_kit::Fill;
using ui_kit::Placement;
namespace colors = ui_kit::colors;

using namespace flight_hud_pictures;

// Definitions of the shared pieces are inline: they are small and only two sources use them.

template <class T>
T* Pick(const Ref<T>& given, const Scene& scene) {
  if (T* component = given.get()) return component;
  return scene.FindFirst<T>(true);
}

// A button that also carries the canvas group its menu fades, and keys that click it.
inline ui_kit::ButtonParts MenuButton(Scene& scene, const std::string& name, Transform& parent,
                                      const std::string& label, const Placement& placement,
                                      ui_kit::ButtonKind kind, std::vector<KeyCode> keys = {}) {
  ui_kit::ButtonParts parts = ui_kit::MakeButton(scene, name, parent, label, placement, kind);
  if (!keys.empty()) parts.button.sceneObject().AddComponent<KeyButton>().keys = std::move(keys);
  return parts;
}

// The dark backdrop and the centred card of a dialog, under a full-screen group `name`.
struct Dialog {
  SceneObject& root;
  CanvasGroup& group;
  ui_kit::Panel card;
};
inline Dialog MakeDialog(Scene& scene, const std::string& name, Transform& parent, vec2 size) {
  RectTransform& rect = ui_kit::MakeElement(scene, name, parent, Fill());
  CanvasGroup& group = rect.sceneObject().AddComponent<CanvasGroup>();
  ui_kit::MakeBackdrop(scene, name + "Backdrop", rect.transform());
  ui_kit::Panel card =
      ui_kit::MakePanel(scene, name + "Card", rect.transform(), Centered({0, 0}, size));
  return {rect.sceneObject(), group, card};
}

struct Pictures {
  std::array<std::shared_ptr<Texture>, 3> pickups;
  std::shared_ptr<Texture> fuel;
  std::shared_ptr<Texture> disc;
  std::shared_ptr<Texture> ring;
};

inline Pictures MakePictures(const FlightHudRefs& refs) {
  Pictures pictures;
  for (size_t i = 0; i < 3; ++i) {
    pictures.pickups[i] =
        refs.pickupIcons[i] ? refs.pickupIcons[i] : DiscTexture(refs.pickupColors[i], 0.8f);
  }
  pictures.fuel = refs.fuelIcon ? refs.fuelIcon : FuelCanTexture();
  pictures.disc = ui_kit::DiscTexture();
  pictures.ring = RingTexture(0.8f, 0.96f);
  return pictures;
}

// The start menu: the card with the badge and title, the level line, Play, Controls and the
// steering hint, brought in one after another and faded out on Play.
void BuildStartMenu(Scene& scene, Transform& root, const FlightHudRefs& refs,
                    FlightHudPresenter& presenter);

// The pause panel and the failure menu, over everything else.
void BuildDialogs(Scene& scene, Transform& root, const FlightHudRefs& refs);

}  // namespace flight_hud_parts
