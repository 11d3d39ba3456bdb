#include "scenes/flight_hud.h"

#include "scenes/flight_hud_parts.h"

namespace flight_hud_parts {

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
  // The pause input pauses where the player has bound it (Escape, P and the pad's Start at
  // first, through the pause controller); the arrows and Space fly the plane meanwhile.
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

}  // namespace flight_hud_parts

using namespace flight_hud_parts;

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
