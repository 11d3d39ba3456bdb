/*
 * Plays the menu's fades frame by frame and checks what shows and what takes presses at each
 * moment. BuildMenu() creates the elements and keeps pointers to them, which FadeIn() and the
 * fade-out test hand to the controllers. The fade-in starts by itself with the scene; the fade-out
 * and the single image wait for OnPlayEvent, and the cross fades for Activate(). Until() counts
 * game time, so it would never return at time scale 0, while Frames() counts steps of 1/60 s real
 * time.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "flight_events/ui_events_publisher.h"
#include "support/engine_fixture.h"
#include "ui/cross_fade_canvas_groups.h"
#include "ui/fade_in_on_start.h"
#include "ui/menu_fade_in_controller.h"
#include "ui/menu_fade_out_controller.h"

namespace {

using namespace engine;

// The flight scene's start menu: logo, Play and Controls buttons, instructions.
class MenuTransitionsTest : public test::EngineTest {
 protected:
  // The menu is left switched off, so the fade-in has to switch it on. Without a logo, `logo`
  // stays null and goes to the controller as null.
  void BuildMenu(bool withLogo = true) {
    menu = &Create("MainMenu");
    if (withLogo) logo = &Create("Logo", &menu->transform()).AddComponent<Image>();
    play = &Create("Play", &menu->transform()).AddComponent<CanvasGroup>();
    controls = &Create("Controls", &menu->transform()).AddComponent<CanvasGroup>();
    instructions = &Create("Instructions", &menu->transform()).AddComponent<Image>();
    menu->SetActive(false);
  }

  // Leaves mainMenu unset: the controller then looks for an object called MainMenu, unless the
  // test sets the field before the first frame.
  MenuFadeInController& FadeIn() {
    auto& fadeIn = Create("MenuFadeIn").AddComponent<MenuFadeInController>();
    fadeIn.playButton = play;
    fadeIn.controlsButton = controls;
    fadeIn.gameLogoImage = logo;
    fadeIn.instructionsImage = instructions;
    return fadeIn;
  }

  // Runs frames of game time until `seconds` have passed since the scene started.
  void Until(double seconds) {
    while (Time::gameTime() < seconds - 1e-6) Frame();
  }

  SceneObject* menu = nullptr;
  Image* logo = nullptr;
  CanvasGroup* play = nullptr;
  CanvasGroup* controls = nullptr;
  Image* instructions = nullptr;
};

// The logo starts at 3 s, Play at 5 s, Controls at 5.5 s and the instructions at 6 s. Each start
// is checked 0.05 s later, late enough to see the switch and early enough for the alpha to be near
// 0.
TEST_F(MenuTransitionsTest, MenuComesInOneElementAfterAnother) {
  BuildMenu();
  FadeIn();  // the menu is found by its name
  Frame();
  EXPECT_TRUE(menu->activeSelf());
  EXPECT_FALSE(logo->enabled());
  EXPECT_FALSE(instructions->enabled());
  EXPECT_FLOAT_EQ(play->alpha(), 0.0f);
  EXPECT_FALSE(play->interactable);

  Until(3.05);
  EXPECT_TRUE(logo->enabled());
  EXPECT_LT(logo->drawnAlpha(), 0.1f);
  EXPECT_FLOAT_EQ(play->alpha(), 0.0f);
  Until(5.05);
  EXPECT_TRUE(play->interactable);  // takes presses as soon as it starts to show
  EXPECT_FALSE(controls->interactable);
  EXPECT_LT(play->alpha(), 0.1f);
  Until(5.55);
  EXPECT_TRUE(controls->interactable);
  Until(6.05);
  EXPECT_TRUE(instructions->enabled());
  Until(8.6);
  EXPECT_FLOAT_EQ(logo->drawnAlpha(), 1.0f);
  EXPECT_FLOAT_EQ(instructions->drawnAlpha(), 1.0f);
  EXPECT_FLOAT_EQ(play->alpha(), 1.0f);
  EXPECT_FLOAT_EQ(controls->alpha(), 1.0f);
}

// The time the logo would take is skipped: Play moves from 5 s to 3 s.
TEST_F(MenuTransitionsTest, WithoutLogoPlayStartsAfterThreeSeconds) {
  BuildMenu(false);
  FadeIn().mainMenu = menu;
  Until(2.95);
  EXPECT_FALSE(play->interactable);
  Until(3.05);
  EXPECT_TRUE(play->interactable);
}

TEST_F(MenuTransitionsTest, MissingMenuIsReported) {
  LogCapture log;
  Create("MenuFadeIn").AddComponent<MenuFadeInController>();
  Frame();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Can't find MainMenu object in the scene."));
}

TEST_F(MenuTransitionsTest, PlayFadesTheMenuOut) {
  BuildMenu();
  menu->SetActive(true);
  auto& fadeOut = Create("MenuFadeOut").AddComponent<MenuFadeOutController>();
  fadeOut.playButton = play;
  fadeOut.controlsButton = controls;
  fadeOut.gameLogoImage = logo;
  fadeOut.instructionsImage = instructions;
  Frame();
  Time::SetTimeScale(0.5f);  // the buttons fade on real time, the images on game time
  // Subscribers run inside Raise(), so both buttons stop taking presses before a frame passes.
  UIEventsPublisher::OnPlayEvent.Raise();
  EXPECT_FALSE(play->interactable);
  EXPECT_FALSE(controls->interactable);
  Frames(42);  // 0.7 s real
  EXPECT_FLOAT_EQ(controls->alpha(), 0.0f);
  EXPECT_GT(play->alpha(), 0.2f);
  Frames(20);
  EXPECT_FLOAT_EQ(play->alpha(), 0.0f);
  // 62 frames are 1.03 s of real time but about 0.52 s of game time at half speed. The logo fades
  // over 3 s and is near 0.83, the instructions over 2 s and are near 0.74.
  EXPECT_NEAR(logo->drawnAlpha(), 1.0f - 0.52f / 3.0f, 0.02f);
  EXPECT_NEAR(instructions->drawnAlpha(), 1.0f - 0.52f / 2.0f, 0.02f);

  // OnPlayEvent is static and outlives the controller, so the handler must be taken off when the
  // controller is deactivated.
  fadeOut.OnDeactivate();
  EXPECT_FALSE(UIEventsPublisher::OnPlayEvent.HasSubscribers());
}

TEST_F(MenuTransitionsTest, ImageFadesInOnPlay) {
  SceneObject& object = Create("Hint");
  Image& hint = object.AddComponent<Image>();
  hint.SetEnabled(false);
  auto& fadeIn = object.AddComponent<FadeInOnStart>();
  fadeIn.duration = 2.0f;
  Frame();
  UIEventsPublisher::OnPlayEvent.Raise();
  EXPECT_TRUE(hint.enabled());
  EXPECT_FLOAT_EQ(hint.drawnAlpha(), 0.0f);
  Frames(60);
  EXPECT_NEAR(hint.drawnAlpha(), 0.5f, 0.02f);
  // 121 frames in all for a fade of 120, as the first step adds no time.
  Frames(61);
  EXPECT_FLOAT_EQ(hint.drawnAlpha(), 1.0f);
}

TEST_F(MenuTransitionsTest, CrossFadeSwapsPanels) {
  CanvasGroup& from = Create("ControlsPanel").AddComponent<CanvasGroup>();
  CanvasGroup& to = Create("MainMenuPanel").AddComponent<CanvasGroup>();
  to.sceneObject().SetActive(false);
  auto& crossFade = from.sceneObject().AddComponent<CrossFadeCanvasGroups>();
  crossFade.fromGroup = &from;
  crossFade.toGroup = &to;
  Frame();
  crossFade.Activate();
  EXPECT_TRUE(to.sceneObject().activeSelf());
  EXPECT_TRUE(to.interactable);
  EXPECT_FALSE(from.interactable);
  // `to` began with a new group's alpha of 1, so 0.5 on the way up shows that the fade first set
  // it to 0.
  Frames(30);
  EXPECT_NEAR(from.alpha(), 0.5f, 0.02f);
  EXPECT_NEAR(to.alpha(), 0.5f, 0.02f);
  Frames(32);
  EXPECT_FALSE(from.sceneObject().activeSelf());
  EXPECT_FLOAT_EQ(to.alpha(), 1.0f);
}

// The main menu's two swaps: Controls (on the menu) opens the controls screen, Back (on that
// screen) returns. Whatever the timing of the presses, the panel asked for last ends on screen,
// opaque and taking presses, and the other is switched off.
TEST_F(MenuTransitionsTest, QuickSwapsBackAndForthEndOnThePanelAskedForLast) {
  struct Case {
    const char* presses;  // 'o' opens the controls screen, 'b' goes back, one press per gap
    int gapFrames;
  };
  // At speed 4 a fade takes 0.25 s, or 15 frames, so each gap here lets the next press land while
  // the last fade is still running.
  const Case cases[] = {{"ob", 1}, {"ob", 8},  {"ob", 14}, {"obo", 3},
                        {"bo", 2}, {"bo", 10}, {"bob", 5}, {"oo", 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.presses << " every " << c.gapFrames << " frames");
    engine.scene().DestroyAll();
    Frame();
    CanvasGroup& menuPanel = Create("MenuPanel").AddComponent<CanvasGroup>();
    CanvasGroup& controlsPanel = Create("ControlsPanel").AddComponent<CanvasGroup>();
    // Each swap sits on a button inside the panel it fades out, so its own object goes inactive
    // when that panel is switched off.
    auto& open =
        Create("ControlsButton", &menuPanel.transform()).AddComponent<CrossFadeCanvasGroups>();
    open.fromGroup = &menuPanel;
    open.toGroup = &controlsPanel;
    open.speed = 4.0f;
    auto& back =
        Create("BackButton", &controlsPanel.transform()).AddComponent<CrossFadeCanvasGroups>();
    back.fromGroup = &controlsPanel;
    back.toGroup = &menuPanel;
    back.speed = 4.0f;
    // Each sequence starts from the panel its first press leaves.
    (c.presses[0] == 'o' ? controlsPanel : menuPanel).sceneObject().SetActive(false);
    Frame();

    for (const char* p = c.presses; *p != '\0'; ++p) {
      (*p == 'o' ? open : back).Activate();
      Frames(c.gapFrames);
    }
    Frames(60);
    const bool controlsLast = c.presses[std::char_traits<char>::length(c.presses) - 1] == 'o';
    CanvasGroup& shown = controlsLast ? controlsPanel : menuPanel;
    CanvasGroup& hidden = controlsLast ? menuPanel : controlsPanel;
    EXPECT_TRUE(shown.sceneObject().activeSelf());
    EXPECT_FLOAT_EQ(shown.alpha(), 1.0f);
    EXPECT_TRUE(shown.interactable);
    EXPECT_FALSE(hidden.sceneObject().activeSelf());
  }
}

}  // namespace
