/*
 * Presses the back button of a controls panel and checks which menu it fades in: the main menu
 * while no level has started, the pause menu once one has. Panel() builds both menus and the
 * panel, then each test runs a frame, presses with Activate() and runs frames until the fade is
 * over.
 */
#include "ui/back_button.h"

#include <gtest/gtest.h>

#include "flight_events/level_start_state.h"
#include "support/engine_fixture.h"
#include "ui/cross_fade_canvas_groups.h"

namespace {

using namespace engine;

// Stands in for the level's start controller.
class StartableLevel : public LevelStartState {
 public:
  // Reaches the base class's setter, so a test picks the moment the level counts as started.
  void Start() { SetLevelStarted(); }
};

// The controls panel of a flight scene, opened from the main menu or from the pause menu.
class BackButtonTest : public test::EngineTest {
 protected:
  // Both menus start switched off, so whichever is active later was switched on by the press.
  BackButton& Panel() {
    mainMenu = &Create("MainMenu").AddComponent<CanvasGroup>();
    pauseMenu = &Create("PauseMenu").AddComponent<CanvasGroup>();
    mainMenu->sceneObject().SetActive(false);
    pauseMenu->sceneObject().SetActive(false);
    SceneObject& panel = Create("ControlsPanel");
    controls = &panel.AddComponent<CanvasGroup>();
    panel.AddComponent<CrossFadeCanvasGroups>().fromGroup = controls;
    BackButton& back = panel.AddComponent<BackButton>();
    back.mainMenu = mainMenu;
    back.pauseMenu = pauseMenu;
    return back;
  }

  CanvasGroup* mainMenu = nullptr;
  CanvasGroup* pauseMenu = nullptr;
  CanvasGroup* controls = nullptr;
};

TEST_F(BackButtonTest, WithoutALevelItReturnsToTheMainMenu) {
  BackButton& back = Panel();
  Frame();
  back.Activate();
  Frames(70);
  EXPECT_TRUE(mainMenu->sceneObject().activeSelf());
  EXPECT_FLOAT_EQ(mainMenu->alpha(), 1.0f);
  EXPECT_FALSE(pauseMenu->sceneObject().activeSelf());
  EXPECT_FALSE(controls->sceneObject().activeSelf());
}

TEST_F(BackButtonTest, ReturnsToWhereTheLevelIs) {
  StartableLevel& level = Create("StartLevel").AddComponent<StartableLevel>();
  BackButton& back = Panel();
  Frame();
  back.Activate();  // before the level started
  EXPECT_TRUE(mainMenu->sceneObject().activeSelf());
  EXPECT_FALSE(pauseMenu->sceneObject().activeSelf());
  Frames(70);

  level.Start();
  ASSERT_TRUE(level.levelStarted());
  // The first fade switched the panel off, so it is put back for a second press.
  controls->sceneObject().SetActive(true);
  back.Activate();
  EXPECT_TRUE(pauseMenu->sceneObject().activeSelf());
  Frames(70);
  EXPECT_FLOAT_EQ(pauseMenu->alpha(), 1.0f);
}

}  // namespace
