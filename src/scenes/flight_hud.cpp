#include "scenes/flight_hud.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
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
#include "engine/input/input.h"
#include "engine/core/time.h"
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
#include "level/game_progress_tracker.h"
#include "level/level_fail_controller.h"
#include "level/pause_button.h"
#include "level/pause_controller.h"
#include "level/flight_hud_presenter.h"
#include "level/pickup_quota_counter.h"
#include "level/restart_level_button.h"
#include "map/start_screen.h"
#include "population/notification_ui.h"
#include "scenes/settings_screen.h"
#include "scenes/ui_kit.h"
#include "ui/back_button.h"
#include "ui/cross_fade_canvas_groups.h"
#include "ui/fader.h"
#include "ui/gamepad_hint.h"
#include "ui/menu_fade_in_controller.h"
#include "ui/menu_fade_out_controller.h"

namespace {

using namespace engine;
using ui_kit::At;
using ui_kit::Centered;
using ui_kit::Fill;
using ui_kit::Placement;
namespace colors = ui_kit::colors;

// ---------------------------------------------------------------------------------------------
// Pictures, drawn once per build: white shapes with soft edges (coloured by the image's colour)
// and a few coloured ones where a component overwrites the image's colour.

// A square picture whose every pixel is `paint` at its centre (coordinates -1..1, y up), the
// returned colour's alpha being the coverage.
std::shared_ptr<Texture> Paint(int size, const std::function<Color(vec2)>& paint) {
  std::vector<uint8_t> pixels(static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const vec2 p{(x + 0.5f) / size * 2.0f - 1.0f, 1.0f - (y + 0.5f) / size * 2.0f};
      const Color c = paint(p);
      uint8_t* out =
          &pixels[(static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) *
                  4];
      const float channels[] = {c.r, c.g, c.b, c.a};
      for (int i = 0; i < 4; ++i)
        out[i] = static_cast<uint8_t>(std::clamp(channels[i], 0.0f, 1.0f) * 255.0f + 0.5f);
    }
  }
  return Texture::FromRGBA(size, size, pixels.data());
}

// Coverage of the inside of a signed distance (negative inside), antialiased over `edge`.
float Cover(float distance, float edge) {
  return std::clamp(0.5f - distance / edge, 0.0f, 1.0f);
}

float RingDistance(vec2 p, float inner, float outer) {
  const float r = glm::length(p);
  return std::max(inner - r, r - outer);
}

float BoxDistance(vec2 p, vec2 centre, vec2 half, float radius) {
  const vec2 q = glm::abs(p - centre) - half + vec2(radius);
  return glm::length(glm::max(q, vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

Color Coverage(float alpha) {
  return {1, 1, 1, alpha};
}
Color Tinted(const Color& color, float alpha) {
  return {color.r, color.g, color.b, color.a * alpha};
}

std::shared_ptr<Texture> RingTexture(float inner, float outer, const Color& color = {1, 1, 1, 1}) {
  return Paint(192,
               [=](vec2 p) { return Tinted(color, Cover(RingDistance(p, inner, outer), 0.02f)); });
}

std::shared_ptr<Texture> DiscTexture(const Color& color, float radius = 0.96f) {
  return Paint(128, [=](vec2 p) { return Tinted(color, Cover(glm::length(p) - radius, 0.03f)); });
}

// A fuel can: a rounded body with a handle cut-out and a spout.
std::shared_ptr<Texture> FuelCanTexture() {
  return Paint(128, [](vec2 p) {
    const float body = BoxDistance(p, {-0.05f, -0.12f}, {0.52f, 0.66f}, 0.14f);
    const float handle = BoxDistance(p, {-0.18f, 0.34f}, {0.2f, 0.08f}, 0.06f);
    const float spout = BoxDistance(p, {0.58f, 0.6f}, {0.1f, 0.24f}, 0.05f);
    const float shape = std::min(std::max(body, -handle), spout);
    return Coverage(Cover(shape, 0.04f));
  });
}

// The game's badge: a propeller plane seen from the front over a round sky.
std::shared_ptr<Texture> BadgeTexture() {
  return Paint(256, [](vec2 p) {
    const float disc = glm::length(p) - 0.96f;
    if (disc > 0.02f) return Color{0, 0, 0, 0};
    const Color sky = Lerp(colors::kSkyBottom, colors::kSkyTop, p.y * 0.5f + 0.5f);
    const float wing = BoxDistance(p, {0.0f, -0.02f}, {0.72f, 0.07f}, 0.06f);
    const float body = glm::length((p - vec2(0.0f, 0.0f)) / vec2(1.0f, 0.9f)) - 0.2f;
    const float tail = BoxDistance(p, {0.0f, 0.24f}, {0.04f, 0.16f}, 0.03f);
    const float wheels =
        std::min(glm::length(p - vec2(-0.2f, -0.36f)), glm::length(p - vec2(0.2f, -0.36f))) - 0.07f;
    const float plane = std::min(std::min(wing, body), std::min(tail, wheels));
    const float blade = BoxDistance(p, {0.0f, 0.0f}, {0.34f, 0.025f}, 0.02f);
    Color c = Lerp(sky, colors::kAccent, Cover(plane, 0.015f));
    c = Lerp(c, colors::kInk, Cover(blade, 0.015f));
    c = Lerp(c, Color{1, 1, 1, 1}, Cover(RingDistance(p, 0.88f, 0.96f), 0.015f));
    c.a = Cover(disc, 0.02f);
    return c;
  });
}

// The steering hint: a finger press with the stick's reach around it and four arrows.
std::shared_ptr<Texture> SteerHintTexture() {
  return Paint(160, [](vec2 p) {
    float d = RingDistance(p, 0.62f, 0.7f);
    d = std::min(d, glm::length(p) - 0.22f);
    for (int i = 0; i < 4; ++i) {
      const float a = static_cast<float>(i) * kPi * 0.5f;
      const vec2 dir{std::cos(a), std::sin(a)};
      const vec2 side{-dir.y, dir.x};
      // A small triangle pointing outwards, between the press and the ring.
      const vec2 q{glm::dot(p, dir) - 0.44f, glm::dot(p, side)};
      const float tri = std::max(std::abs(q.y) * 1.4f + q.x - 0.1f, -q.x - 0.1f);
      d = std::min(d, tri);
    }
    return Coverage(Cover(d, 0.03f));
  });
}

// A phone held in landscape and tilted, for the tilt interface's hint.
std::shared_ptr<Texture> TiltHintTexture() {
  return Paint(160, [](vec2 p) {
    const float a = 0.35f;
    const vec2 q{p.x * std::cos(a) - p.y * std::sin(a), p.x * std::sin(a) + p.y * std::cos(a)};
    const float outline = std::max(BoxDistance(q, {0, 0}, {0.78f, 0.42f}, 0.1f),
                                   -BoxDistance(q, {0, 0}, {0.66f, 0.32f}, 0.04f));
    return Coverage(Cover(outline, 0.03f));
  });
}

// ---------------------------------------------------------------------------------------------

template <class T>
T* Pick(const Ref<T>& given, const Scene& scene) {
  if (T* component = given.get()) return component;
  return scene.FindFirst<T>(true);
}

// A button that also carries the canvas group its menu fades, and keys that click it.
ui_kit::ButtonParts MenuButton(Scene& scene, const std::string& name, Transform& parent,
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
Dialog MakeDialog(Scene& scene, const std::string& name, Transform& parent, vec2 size) {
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

Pictures MakePictures(const FlightHudRefs& refs) {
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

// The floating joystick over the whole screen, behind everything else, and the tilt interface
// that takes its place when tilt steering is chosen.
void BuildControls(Scene& scene, Transform& root, const Pictures& pictures,
                   FlightHudPresenter& presenter) {
  RectTransform& touch = ui_kit::MakeElement(scene, flight_hud::kTouchControls, root, Fill());
  auto& content = touch.sceneObject().AddComponent<MobileInputDependentContent>();
  content.inputMode = MobileInputDependentContent::InputMode::MobileInput;
  content.childrenOfThisObject = true;

  RectTransform& area = ui_kit::MakeElement(scene, "JoystickArea", touch.transform(), Fill());
  // Invisible, but it takes the presses that nothing in front of it takes.
  ui_kit::AddImage(area, {1, 1, 1, 0});
  auto& stick = area.sceneObject().AddComponent<AirplaneTouchControl>();
  stick.horizontalAxisName = "Roll";
  stick.verticalAxisName = "Pitch";
  RectTransform& base =
      ui_kit::MakeElement(scene, "JoystickBase", area.transform(), Centered({0, 0}, {200, 200}));
  Image& baseImage = ui_kit::AddImage(base, {1, 1, 1, 0.55f}, RingTexture(0.86f, 0.96f));
  baseImage.raycastTarget = false;
  baseImage.SetEnabled(false);
  RectTransform& handle =
      ui_kit::MakeElement(scene, "JoystickHandle", base.transform(), Centered({0, 0}, {92, 92}));
  Image& handleImage = ui_kit::AddImage(handle, {1, 1, 1, 0.85f}, pictures.disc);
  handleImage.raycastTarget = false;
  handleImage.SetEnabled(false);
  stick.baseImage = &baseImage;
  stick.handleImage = &handleImage;
  presenter.joystick = &stick;

  SceneObject& tilt =
      ui_kit::MakeElement(scene, flight_hud::kTiltControls, root, Fill()).sceneObject();
  // Inactive from the start: its axes take the joystick's names, and only one of the two may
  // hold them at a time.
  tilt.SetActive(false);
  auto& roll = tilt.AddComponent<TiltInput>();
  roll.axisName = "Roll";
  roll.tiltAroundAxis = TiltInput::AxisOption::ForwardAxis;
  auto& pitch = tilt.AddComponent<TiltInput>();
  pitch.axisName = "Pitch";
  pitch.tiltAroundAxis = TiltInput::AxisOption::SidewaysAxis;
  RectTransform& hint =
      ui_kit::MakeElement(scene, "TiltHint", tilt.transform(), At({0.5f, 0}, {0, 24}, {320, 64}));
  ui_kit::AddImage(hint, colors::kBackdrop, ui_kit::RoundedRectTexture(320, 64, 32));
  RectTransform& phone = ui_kit::MakeElement(scene, "TiltHintIcon", hint.transform(),
                                             At({0, 0.5f}, {16, 0}, {48, 48}));
  ui_kit::AddImage(phone, colors::kLight, TiltHintTexture()).raycastTarget = false;
  ui_kit::MakeBody(scene, "TiltHintText", hint.transform(), "Tilt your device to steer",
                   At({0, 0.5f}, {76, 0}, {236, 48}), colors::kLight, Text::Anchor::MiddleLeft);

  SceneObject& switcher = scene.CreateObject("ControlInterface", &root);
  auto& activator = switcher.AddComponent<MobileInputUIActivator>();
  activator.touchUIElements = {&touch.sceneObject()};
  activator.tiltUIElements = {&tilt};

  Dialog popup = MakeDialog(scene, flight_hud::kCalibrationPopup, root, {520, 200});
  popup.group.blocksRaycasts = false;
  ui_kit::MakeHeading(scene, "CalibrationTitle", popup.card.content.transform(), "Calibrating tilt",
                      At({0, 1}, {0, 0}, {472, 44}));
  ui_kit::MakeBody(scene, "CalibrationText", popup.card.content.transform(),
                   "Hold your device the way you like to fly. Level flight is set in a moment.",
                   At({0, 1}, {0, -52}, {472, 96}));
  popup.root.SetActive(false);
  auto& calibration = switcher.AddComponent<TiltInputCalibration>();
  calibration.calibrationTarget = &roll;
  calibration.calibrationPopup = &popup.root;
}

// The in-flight information, hidden until play: the pause button, the pickup counter and the
// notification window below it; the fuel gauge in the top-right corner; the banner of a
// completed level.
void BuildFlightInfo(Scene& scene, Transform& root, const Pictures& pictures,
                     const FlightHudRefs& refs, FlightHudPresenter& presenter) {
  RectTransform& info = ui_kit::MakeElement(scene, "FlightInfo", root, Fill());
  auto& infoGroup = info.sceneObject().AddComponent<CanvasGroup>();
  infoGroup.SetAlpha(0.0f);
  infoGroup.interactable = false;
  presenter.flightInfo = &infoGroup;

  // Pause: a round button with two bars.
  ui_kit::ButtonParts pause =
      ui_kit::MakeButton(scene, flight_hud::kPauseButton, info.transform(), "",
                         At({0, 1}, {24, -24}, {76, 76}), ui_kit::ButtonKind::Quiet);
  pause.face.sprite = pictures.disc;
  for (float x : {-11.0f, 11.0f}) {
    RectTransform& bar = ui_kit::MakeElement(
        scene, "PauseBar", pause.face.rectTransform().transform(), Centered({x, 0}, {12, 34}));
    ui_kit::AddImage(bar, colors::kInk, ui_kit::RoundedRectTexture(12, 34, 4)).raycastTarget =
        false;
  }
  auto& pauseButton = pause.button.sceneObject().AddComponent<PauseButton>();
  pause.button.onClick.AddListener(&pauseButton, &PauseButton::OnClick);
  pause.button.sceneObject().AddComponent<KeyButton>().keys = {KeyCode::P};
  // Escape, P and the pad's Start pause; the arrows and Space fly the plane meanwhile.
  pause.button.navigable = false;

  // The counter: for every kind the level needs, its picture in a ring and "collected / needed".
  // The progress tracker gets no texts of its own here: its quota text would state half the
  // spheres present rather than the level's goal.
  constexpr float kEntryWidth = 204.0f;
  ui_kit::Panel counter =
      ui_kit::MakePanel(scene, "PickupCounter", info.transform(),
                        At({0.5f, 1}, {0, -20}, {kEntryWidth + 20, 84}), colors::kCard, 10);
  auto& quota = counter.rect.sceneObject().AddComponent<PickupQuotaCounter>();
  quota.panel = &counter.rect;
  quota.entryWidth = kEntryWidth;
  for (size_t kind = 0; kind < quota.entries.size(); ++kind) {
    const std::string n = std::to_string(kind);
    RectTransform& entry =
        ui_kit::MakeElement(scene, "PickupEntry" + n, counter.content.transform(),
                            At({0, 0.5f}, {0, 0}, {kEntryWidth, 64}));
    RectTransform& ringRect = ui_kit::MakeElement(scene, "PickupRing" + n, entry.transform(),
                                                  At({0, 0.5f}, {4, 0}, {64, 64}));
    ui_kit::AddImage(ringRect, colors::kAccent, pictures.ring);
    RectTransform& kindRect = ui_kit::MakeElement(scene, "PickupKind" + n, ringRect.transform(),
                                                  Centered({0, 0}, {44, 44}));
    Image& icon = ui_kit::AddImage(kindRect, {1, 1, 1, 1}, pictures.pickups[kind]);
    Text& count = ui_kit::MakeTitle(scene, flight_hud::kPickupCount + n, entry.transform(), "",
                                    At({0, 0.5f}, {76, 0}, {kEntryWidth - 80, 60}), colors::kInk,
                                    Text::Anchor::MiddleLeft);
    quota.entries[kind] = {&entry, &count, &icon};
  }
  if (GameProgressTracker* tracker = Pick(refs.progressTracker, scene)) presenter.tracker = tracker;

  // The notification window: a round badge with the picture of what was just collected; a
  // modal message below it, with its OK, shows only while there is one.
  RectTransform& window =
      ui_kit::MakeElement(scene, flight_hud::kNotificationWindow, info.transform(),
                          At({0.5f, 1}, {0, -116}, {520, 260}));
  auto& notification = window.sceneObject().AddComponent<NotificationUI>();
  RectTransform& badge = ui_kit::MakeElement(scene, "NotificationBadge", window.transform(),
                                             At({0.5f, 1}, {0, 0}, {96, 96}));
  auto& badgeGroup = badge.sceneObject().AddComponent<CanvasGroup>();
  badgeGroup.blocksRaycasts = false;
  badgeGroup.SetAlpha(0.0f);
  Image& badgeFace = ui_kit::AddImage(badge, colors::kCard, pictures.disc);
  badgeFace.raycastTarget = false;
  RectTransform& pictureRect = ui_kit::MakeElement(scene, "NotificationPicture", badge.transform(),
                                                   Centered({0, 0}, {64, 64}));
  Image& picture = ui_kit::AddImage(pictureRect, {1, 1, 1, 1}, pictures.pickups[0]);
  picture.raycastTarget = false;

  ui_kit::Panel message = ui_kit::MakePanel(scene, "NotificationMessage", window.transform(),
                                            At({0.5f, 0}, {0, 0}, {520, 148}), colors::kCard, 18);
  Text& messageText =
      ui_kit::MakeBody(scene, "NotificationText", message.content.transform(), "",
                       At({0, 1}, {0, 0}, {484, 56}), colors::kInk, Text::Anchor::MiddleCenter);
  ui_kit::ButtonParts ok =
      MenuButton(scene, flight_hud::kNotificationOkButton, message.content.transform(), "OK",
                 At({0.5f, 0}, {0, 0}, {160, 52}), ui_kit::ButtonKind::Primary);
  ok.button.focusPriority = 1;
  ok.button.onClick.AddListener(&notification, &NotificationUI::OnButtonOk);
  ok.button.onClick.AddListener(&presenter, &FlightHudPresenter::HandleMessageDismissed);
  message.rect.sceneObject().SetActive(false);

  notification.window = &window.sceneObject();
  notification.label = &messageText;
  notification.image = &picture;
  notification.sprites = pictures.pickups;
  notification.imageLowFuel = pictures.fuel;
  notification.canvasGroup = &badgeGroup;
  presenter.notificationWindow = &window.sceneObject();
  presenter.notificationMessage = &message.rect.sceneObject();
  presenter.notificationText = &messageText;

  // The fuel gauge: a ring that empties clockwise, green over red, the can in its middle. Its
  // own group keeps it hidden until take-off.
  RectTransform& gauge =
      ui_kit::MakeElement(scene, flight_hud::kFuelGauge, root, At({1, 1}, {-24, -20}, {112, 112}));
  // Hidden until the gauge's first fade-in (the take-off), also when it finds no fuel to show.
  gauge.sceneObject().AddComponent<CanvasGroup>().SetAlpha(0.0f);
  Image& back = ui_kit::AddImage(gauge, colors::kBackdrop, pictures.disc);
  back.raycastTarget = false;
  RectTransform& lowRect = ui_kit::MakeElement(scene, "FuelLow", gauge.transform(), Fill(4));
  Image& low = ui_kit::AddImage(lowRect, colors::kDanger, RingTexture(0.7f, 0.98f));
  RectTransform& fullRect = ui_kit::MakeElement(scene, "FuelFull", gauge.transform(), Fill(4));
  // The gauge writes this image's colour (white, fading out as the tank empties), so its green
  // is in the picture.
  Image& full =
      ui_kit::AddImage(fullRect, {1, 1, 1, 1}, RingTexture(0.7f, 0.98f, {0.36f, 0.82f, 0.36f, 1}));
  for (Image* layer : {&low, &full}) {
    layer->raycastTarget = false;
    layer->type = Image::Type::Filled;
    layer->fillMethod = Image::FillMethod::Radial360;
    layer->fillOrigin = 2;
  }
  RectTransform& can =
      ui_kit::MakeElement(scene, "FuelIcon", gauge.transform(), Centered({0, 4}, {40, 40}));
  ui_kit::AddImage(can, colors::kLight, pictures.fuel).raycastTarget = false;
  RectTransform& caption = ui_kit::MakeElement(scene, "FuelCaption", gauge.transform(),
                                               At({0.5f, 0}, {0, -26}, {112, 24}));
  Text& fuelText = caption.sceneObject().AddComponent<Text>();
  fuelText.text = "FUEL";
  fuelText.bold = true;
  fuelText.fontSize = 18;
  fuelText.alignment = Text::Anchor::MiddleCenter;
  fuelText.color = colors::kLight;
  auto& circle = gauge.sceneObject().AddComponent<FuelProgressBarCircle>();
  circle.barFuelFull = &full;
  circle.barFuelLow = &low;

  // The level-complete banner.
  ui_kit::Panel card = ui_kit::MakePanel(scene, flight_hud::kLevelCompleteBanner, root,
                                         At({0.5f, 0.5f}, {0, 120}, {560, 150}));
  auto& bannerGroup = card.rect.sceneObject().AddComponent<CanvasGroup>();
  bannerGroup.blocksRaycasts = false;
  ui_kit::MakeTitle(scene, "LevelCompleteTitle", card.content.transform(), "Level complete!",
                    At({0.5f, 1}, {0, 0}, {512, 56}));
  presenter.bannerText = &ui_kit::MakeBody(scene, "LevelCompleteText", card.content.transform(), "",
                                           At({0.5f, 0}, {0, 0}, {512, 40}), colors::kInkSoft,
                                           Text::Anchor::MiddleCenter);
  presenter.banner = &bannerGroup;
  card.rect.sceneObject().SetActive(false);
}

// The start menu: the card with the badge and title, the level line, Play, Controls and the
// steering hint, brought in one after another and faded out on Play.
void BuildStartMenu(Scene& scene, Transform& root, const FlightHudRefs& refs,
                    FlightHudPresenter& presenter) {
  RectTransform& menu = ui_kit::MakeElement(scene, flight_hud::kMainMenu, root, Fill());
  ui_kit::Panel card =
      ui_kit::MakePanel(scene, "StartCard", menu.transform(), At({0, 0.5f}, {56, 0}, {520, 560}));
  Transform& c = card.content.transform();

  RectTransform& badgeRect =
      ui_kit::MakeElement(scene, "GameLogo", c, At({0, 1}, {0, 0}, {112, 112}));
  Image& logo = ui_kit::AddImage(badgeRect, {1, 1, 1, 1}, BadgeTexture());
  logo.raycastTarget = false;
  Text& title =
      ui_kit::MakeTitle(scene, "GameTitle", badgeRect.transform(), "Stickman Flight",
                        At({0, 0.5f}, {128, 8}, {344, 56}), colors::kInk, Text::Anchor::MiddleLeft);
  title.fontSize = 38;
  Text& tagline = ui_kit::MakeBody(
      scene, "GameTagline", badgeRect.transform(), "Town to town, by propeller",
      At({0, 0.5f}, {130, -34}, {340, 30}), colors::kInkSoft, Text::Anchor::MiddleLeft);
  presenter.followers.push_back({&logo, &title});
  presenter.followers.push_back({&logo, &tagline});

  Text& line = ui_kit::MakeHeading(scene, "LevelLine", c, "", At({0, 1}, {0, -128}, {472, 84}),
                                   colors::kInk, Text::Anchor::UpperLeft);
  line.wrap = true;
  card.rect.sceneObject().AddComponent<StartScreen>().locationNameText = &line;
  presenter.followers.push_back({&logo, &card.face});
  presenter.followers.push_back({&logo, &line});
  if (Transform* shadow = card.rect.transform().Find("Shadow")) {
    if (auto* image = shadow->sceneObject().GetComponent<Image>())
      presenter.followers.push_back({&logo, image});
  }

  ui_kit::ButtonParts play =
      MenuButton(scene, flight_hud::kPlayButton, c, "Play", At({0, 1}, {0, -228}, {472, 72}),
                 ui_kit::ButtonKind::Primary);
  play.button.focusPriority = 1;
  auto& playGroup = play.button.sceneObject().AddComponent<CanvasGroup>();
  UIEventsPublisher* publisher = Pick(refs.uiEventsPublisher, scene);
  if (publisher == nullptr) publisher = &menu.sceneObject().AddComponent<UIEventsPublisher>();
  play.button.onClick.AddListener(publisher, &UIEventsPublisher::PublishPlay);

  ui_kit::ButtonParts controls =
      MenuButton(scene, flight_hud::kControlsButton, c, "Controls",
                 At({0, 1}, {0, -316}, {472, 60}), ui_kit::ButtonKind::Quiet, {KeyCode::C});
  auto& controlsGroup = controls.button.sceneObject().AddComponent<CanvasGroup>();

  RectTransform& hintRect =
      ui_kit::MakeElement(scene, "Instructions", c, At({0, 0}, {0, 0}, {88, 88}));
  Image& hint = ui_kit::AddImage(hintRect, colors::kSky, SteerHintTexture());
  hint.raycastTarget = false;
  // The hint for the device in hand: touch on a phone; keys and the mouse on a desktop (the
  // gamepad hint takes over while a pad is connected).
#if defined(__ANDROID__) || defined(__EMSCRIPTEN__)
  const char* steerText =
      "Press and drag anywhere to steer. Collect the glowing pickups before the tank runs dry.";
#else
  const char* steerText =
      "Arrow keys or W A S D steer (or drag with the mouse), Space brakes, Esc pauses. Collect "
      "the pickups before the tank runs dry.";
#endif
  Text& hintText = ui_kit::MakeBody(scene, "InstructionsText", hintRect.transform(), steerText,
                                    At({0, 0.5f}, {104, 0}, {368, 88}), colors::kInkSoft,
                                    Text::Anchor::MiddleLeft);
  presenter.followers.push_back({&hint, &hintText});
  hintRect.sceneObject().AddComponent<GamepadHint>().text = &hintText;

  auto& fadeIn = menu.sceneObject().AddComponent<MenuFadeInController>();
  fadeIn.mainMenu = &menu.sceneObject();
  fadeIn.playButton = &playGroup;
  fadeIn.controlsButton = &controlsGroup;
  fadeIn.gameLogoImage = &logo;
  fadeIn.instructionsImage = &hint;
  auto& fadeOut = menu.sceneObject().AddComponent<MenuFadeOutController>();
  fadeOut.playButton = &playGroup;
  fadeOut.controlsButton = &controlsGroup;
  fadeOut.gameLogoImage = &logo;
  fadeOut.instructionsImage = &hint;

  // The controls panel the Controls button opens: the same steering choices with the same words
  // as the settings screen of the main menu, and tilt steering where the device can tilt.
  const bool canTilt = Input::accelerometerAvailable();
  Dialog panel = MakeDialog(scene, "ControlsPanel", root, {560, canTilt ? 560.0f : 496.0f});
  Transform& p = panel.card.content.transform();
  ui_kit::MakeTitle(scene, "ControlsTitle", p, "Controls", At({0, 1}, {0, 0}, {512, 56}),
                    colors::kInk, Text::Anchor::MiddleLeft);
  if (canTilt) {
    ui_kit::ToggleParts tilt =
        ui_kit::MakeToggle(scene, "TiltToggle", p, "Tilt your device to steer",
                           At({0, 1}, {0, -64}, {512, 56}), ControlsPrefs::IsTiltEnabled());
    auto& setting = panel.root.AddComponent<ControlsSetting>();
    setting.tiltControls = &tilt.toggle;
    tilt.toggle.onValueChanged.AddListener(&setting, &ControlsSetting::OnTiltEnabledChanged);
  }
  BuildSteeringSettings(scene, p, *panel.root.GetComponent<RectTransform>(), "Flight",
                        {0, canTilt ? -128.0f : -64.0f});
  ui_kit::ButtonParts close =
      MenuButton(scene, "ControlsCloseButton", p, "Done", At({1, 0}, {0, 0}, {200, 60}),
                 ui_kit::ButtonKind::Secondary, {KeyCode::Escape});
  close.button.isBackControl = true;
  SceneObject* panelObject = &panel.root;
  controls.button.onClick.AddListener([ref = Ref<SceneObject>(panelObject)] {
    if (SceneObject* o = ref.get()) o->SetActive(true);
  });
  close.button.onClick.AddListener([ref = Ref<SceneObject>(panelObject)] {
    if (SceneObject* o = ref.get()) o->SetActive(false);
  });
  panel.root.SetActive(false);
}

// The pause panel and the failure menu, over everything else.
void BuildDialogs(Scene& scene, Transform& root, const FlightHudRefs& refs) {
  Dialog pause = MakeDialog(scene, flight_hud::kPausePanel, root, {480, 416});
  Transform& p = pause.card.content.transform();
  ui_kit::MakeTitle(scene, "PausedTitle", p, "Paused", At({0.5f, 1}, {0, 0}, {432, 60}));
  ui_kit::ButtonParts resume =
      MenuButton(scene, flight_hud::kResumeButton, p, "Resume", At({0.5f, 1}, {0, -76}, {432, 68}),
                 ui_kit::ButtonKind::Primary);
  resume.button.focusPriority = 1;
  resume.button.isBackControl = true;
  ui_kit::ButtonParts settings =
      MenuButton(scene, flight_hud::kPauseSettingsButton, p, "Settings",
                 At({0.5f, 1}, {0, -160}, {432, 60}), ui_kit::ButtonKind::Secondary);
  ui_kit::ButtonParts restart =
      MenuButton(scene, flight_hud::kPauseRestartButton, p, "Restart level",
                 At({0.5f, 1}, {0, -236}, {432, 60}), ui_kit::ButtonKind::Quiet);
  ui_kit::ButtonParts menu =
      MenuButton(scene, flight_hud::kPauseMainMenuButton, p, "Main menu",
                 At({0.5f, 1}, {0, -304}, {432, 60}), ui_kit::ButtonKind::Quiet);
  // The settings screen over the paused flight; its Back comes back to this card.
  const SettingsScreen screen = BuildSettingsScreen(scene, root, "Pause");
  auto& open = settings.button.sceneObject().AddComponent<CrossFadeCanvasGroups>();
  open.fromGroup = &pause.group;
  open.toGroup = &screen.group;
  open.speed = 4.0f;
  settings.button.onClick.AddListener(&open, &CrossFadeCanvasGroups::Activate);
  screen.back.mainMenu = &pause.group;
  screen.back.pauseMenu = &pause.group;
  if (PauseController* controller = Pick(refs.pauseController, scene)) {
    controller->pausePanelObject = &pause.root;
    resume.button.onClick.AddListener(controller, &PauseController::Unpause);
    restart.button.onClick.AddListener(controller, &PauseController::OnButtonRestart);
    menu.button.onClick.AddListener(controller, &PauseController::OnButtonMainMenu);
  }
  pause.root.SetActive(false);

  Dialog fail = MakeDialog(scene, flight_hud::kFailMenu, root, {560, 380});
  Transform& f = fail.card.content.transform();
  RectTransform& can = ui_kit::MakeElement(scene, "FailIcon", f, At({0, 1}, {0, 0}, {64, 64}));
  ui_kit::AddImage(can, colors::kDanger, FuelCanTexture()).raycastTarget = false;
  ui_kit::MakeTitle(scene, "FailTitle", f, "Out of fuel!", At({0, 1}, {80, 0}, {432, 64}),
                    colors::kInk, Text::Anchor::MiddleLeft);
  ui_kit::MakeBody(scene, "FailText", f,
                   "The tank ran dry before every pickup was found. Refuel and fly on from here, "
                   "or start the level again.",
                   At({0, 1}, {0, -76}, {512, 84}));
  ui_kit::ButtonParts revive =
      MenuButton(scene, flight_hud::kReviveButton, f, "Refuel and fly on",
                 At({0.5f, 0}, {0, 76}, {512, 68}), ui_kit::ButtonKind::Primary);
  revive.button.focusPriority = 1;
  ui_kit::ButtonParts again =
      MenuButton(scene, flight_hud::kRestartButton, f, "Restart level",
                 At({0.5f, 0}, {0, 0}, {512, 60}), ui_kit::ButtonKind::Quiet, {KeyCode::R});
  if (RevivePermissionProvider* provider = Pick(refs.revivePermissionProvider, scene))
    revive.button.onClick.AddListener(provider, &RevivePermissionProvider::RequestRevive);
  auto& restartLevel = again.button.sceneObject().AddComponent<RestartLevelButton>();
  again.button.onClick.AddListener(&restartLevel, &RestartLevelButton::Restart);
  // Left opaque: the failure fades it in from 0 when it blooms the picture, and shows it as it is
  // when there is no bloom to fade.
  if (LevelFailController* controller = Pick(refs.levelFailController, scene))
    controller->levelFailMenu = &fail.group;
  fail.root.SetActive(false);
}

}  // namespace

void BuildFlightHud(Scene& scene, const FlightHudRefs& refs) {
  Canvas& canvas = ui_kit::MakeCanvas(scene, flight_hud::kCanvas, 5);
  Transform& root = canvas.transform();
  auto& presenter = canvas.sceneObject().AddComponent<FlightHudPresenter>();
  presenter.canvas = &canvas;
  const Pictures pictures = MakePictures(refs);

  BuildControls(scene, root, pictures, presenter);
  BuildFlightInfo(scene, root, pictures, refs, presenter);
  BuildStartMenu(scene, root, refs, presenter);
  BuildDialogs(scene, root, refs);
}
