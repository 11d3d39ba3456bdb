// The flight screen's menus: the start card and the dialogs (controls, pause, failure).
#include "airplane/flight_bindings.h"
#include "scenes/flight_hud_parts.h"

namespace flight_hud_parts {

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
  // The keys the player has bound, once they are not the usual ones any more.
  std::string steerText =
      "Arrow keys or W A S D steer (or drag with the mouse), Space brakes, Esc pauses. Collect "
      "the pickups before the tank runs dry.";
  if (FlightBindings::Load() != FlightBindings::Defaults()) {
    using B = FlightBindings;
    steerText = B::KeyName(B::PitchUp, "?") + " " + B::KeyName(B::PitchDown, "?") + " " +
                B::KeyName(B::BankLeft, "?") + " " + B::KeyName(B::BankRight, "?") +
                " steer (or drag with the mouse), " + B::KeyName(B::Brakes, "?") + " brakes, " +
                B::KeyName(B::Pause, "?") +
                " pauses. Collect the pickups before the tank runs dry.";
  }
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
  const float top = canTilt ? 128.0f : 64.0f;
  Dialog panel =
      MakeDialog(scene, "ControlsPanel", root, {560, top + STEERING_SETTINGS_HEIGHT + 124.0f});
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
  BuildSteeringSettings(scene, p, *panel.root.GetComponent<RectTransform>(), "Flight", {0, -top});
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
  // The stack of buttons ends 304 + 60 = 364 below the top of the content, in a card 416 high, so
  // another row needs a taller card.
  ui_kit::ButtonParts resume =
      MenuButton(scene, flight_hud::kResumeButton, p, "Resume", At({0.5f, 1}, {0, -76}, {432, 68}),
                 ui_kit::ButtonKind::Primary);
  resume.button.focusPriority = 1;
  // Going back from the pause card therefore means resuming the flight.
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
  // The cross-fade lives on the Settings button and needs no pause controller, so it is wired
  // outside the check below.
  auto& open = settings.button.sceneObject().AddComponent<CrossFadeCanvasGroups>();
  open.fromGroup = &pause.group;
  open.toGroup = &screen.group;
  open.speed = 4.0f;
  settings.button.onClick.AddListener(&open, &CrossFadeCanvasGroups::Activate);
  // Both return targets are the pause card, so Back ends up here whichever of the two it uses.
  screen.back.mainMenu = &pause.group;
  screen.back.pauseMenu = &pause.group;
  // Nothing in this function opens the panel: its root is handed to the controller. Without a
  // controller these three buttons get no listeners.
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
  // The two buttons are placed from the bottom edge, so offsets grow upwards: Restart fills 0 to
  // 60, and 76 leaves a gap of 16 below this one.
  ui_kit::ButtonParts revive =
      MenuButton(scene, flight_hud::kReviveButton, f, "Refuel and fly on",
                 At({0.5f, 0}, {0, 76}, {512, 68}), ui_kit::ButtonKind::Primary);
  revive.button.focusPriority = 1;
  ui_kit::ButtonParts again =
      MenuButton(scene, flight_hud::kRestartButton, f, "Restart level",
                 At({0.5f, 0}, {0, 0}, {512, 60}), ui_kit::ButtonKind::Quiet, {KeyCode::R});
  if (RevivePermissionProvider* provider = Pick(refs.revivePermissionProvider, scene))
    revive.button.onClick.AddListener(provider, &RevivePermissionProvider::RequestRevive);
  // Restart brings its own component, so it works without any of the refs, while the revive button
  // depends on a provider being found.
  auto& restartLevel = again.button.sceneObject().AddComponent<RestartLevelButton>();
  again.button.onClick.AddListener(&restartLevel, &RestartLevelButton::Restart);
  // Left opaque: the failure fades it in from 0 when it blooms the picture, and shows it as it is
  // when there is no bloom to fade.
  if (LevelFailController* controller = Pick(refs.levelFailController, scene))
    controller->levelFailMenu = &fail.group;
  // The menu is hidden by switching its object off, not through its group's alpha.
  fail.root.SetActive(false);
}

}  // namespace flight_hud_parts
