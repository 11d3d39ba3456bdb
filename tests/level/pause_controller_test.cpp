#include "level/pause_controller.h"

#include <gtest/gtest.h>

#include "audio/music_controller.h"
#include "engine/core/time.h"
#include "engine/input/input_fixture.h"
#include "engine/input/virtual_input.h"
#include "engine/ui/canvas_group.h"
#include "level/pause_button.h"
#include "level/restart_level_button.h"

namespace {

using namespace engine;

class CountingMusic : public MusicController {
 public:
  int pauses = 0;
  int resumes = 0;
  void Pause() override { ++pauses; }
  void UnPause() override { ++resumes; }
};

class PauseListener : public Component {
 public:
  int pauses = 0;
  int resumes = 0;
  void HandlePause() { ++pauses; }
  void HandleUnPause() { ++resumes; }

 protected:
  void OnEnabled() override {
    PauseController::OnPauseEvent.Add<&PauseListener::HandlePause>(this);
    PauseController::OnUnPauseEvent.Add<&PauseListener::HandleUnPause>(this);
  }
  void OnDisabled() override {
    PauseController::OnPauseEvent.Remove<&PauseListener::HandlePause>(this);
    PauseController::OnUnPauseEvent.Remove<&PauseListener::HandleUnPause>(this);
  }
};

// The flight scene's pause parts: the music, the hidden pause panel, the controller (enabled, as
// after the start sequence), the on-screen button and a listener. Escape is the back key.
class PauseControllerTest : public test::InputTest {
 protected:
  void SetUp() override {
    engine.RegisterScene("Gameplay1", [this](Scene& scene) {
      ++builds;
      music = &scene.CreateObject("Music").AddComponent<CountingMusic>();
      music->changeMusicOnTakeOff = false;
      panel = &scene.CreateObject("PausePanel");
      panel->SetActive(false);
      controller = &scene.CreateObject("Pause").AddComponent<PauseController>();
      controller->pausePanelObject = panel;
      button = &scene.CreateObject("PauseButton").AddComponent<PauseButton>();
      listener = &scene.CreateObject("Gauges").AddComponent<PauseListener>();
    });
    engine.RegisterScene("Other", [this](Scene& scene) {
      ++otherBuilds;
      scene.CreateObject("Restart").AddComponent<RestartLevelButton>();
    });
    ASSERT_TRUE(engine.LoadSceneNow("Gameplay1"));
    Frame();
  }

  void PressBack() {
    input.InjectKeyDown(KeyCode::Escape);
    Frame();
    input.InjectKeyUp(KeyCode::Escape);
    Frame();
  }
  bool Paused() const {
    return controller->paused() && panel->activeSelf() && Time::timeScale() == 0.0f;
  }
  bool Running() const {
    return !controller->paused() && !panel->activeSelf() && Time::timeScale() == 1.0f;
  }

  int builds = 0;
  int otherBuilds = 0;
  CountingMusic* music = nullptr;
  SceneObject* panel = nullptr;
  PauseController* controller = nullptr;
  PauseButton* button = nullptr;
  PauseListener* listener = nullptr;
};

TEST_F(PauseControllerTest, TheBackKeyPausesAndResumesEverything) {
  PressBack();
  EXPECT_TRUE(Paused());
  EXPECT_EQ(music->pauses, 1);
  EXPECT_EQ(listener->pauses, 1);

  PressBack();
  EXPECT_TRUE(Running());
  EXPECT_EQ(music->resumes, 1);
  EXPECT_EQ(listener->resumes, 1);
}

// The flight's pause follows its binding: moved to K, K pauses and Escape no longer does in
// flight; on the panel Escape (the menus' back) still resumes, and the phone's back key pauses
// whatever the bindings.
TEST_F(PauseControllerTest, ThePauseFollowsItsBindingAndTheBackKeysStay) {
  VirtualInput::ClearBindings();
  VirtualInput::BindKey(PauseController::PAUSE_BUTTON, KeyCode::K);
  VirtualInput::BindMenuKeys();
  PressBack();
  EXPECT_TRUE(Running()) << "Escape is not the pause any more";
  input.InjectKeyDown(KeyCode::K);
  Frame();
  input.InjectKeyUp(KeyCode::K);
  Frame();
  EXPECT_TRUE(Paused());
  PressBack();
  EXPECT_TRUE(Running()) << "the menus' back resumes from the panel";
  input.InjectKeyDown(KeyCode::Back);
  Frame();
  input.InjectKeyUp(KeyCode::Back);
  Frame();
  EXPECT_TRUE(Paused()) << "the phone's back key";
}

TEST_F(PauseControllerTest, TheBackKeyFollowsThePanel) {
  // The panel shown by something else while running: the key neither pauses nor resumes.
  panel->SetActive(true);
  PressBack();
  EXPECT_FALSE(controller->paused());
  EXPECT_EQ(listener->pauses + listener->resumes, 0);

  // Paused, with the panel hidden by something else: the key does nothing either.
  panel->SetActive(false);
  controller->Pause();
  panel->SetActive(false);
  PressBack();
  EXPECT_TRUE(controller->paused());
  EXPECT_EQ(listener->resumes, 0);

  // A screen opened over the panel (the settings) leaves it up but not taking presses; the back
  // key that closes that screen brings the panel back in the same frame, and must not also
  // resume the flight behind it.
  auto& group = panel->AddComponent<CanvasGroup>();
  panel->SetActive(true);
  group.interactable = false;
  Frame();
  class CloseOnBack : public Component {
   public:
    Ref<CanvasGroup> panelGroup;

   protected:
    void OnFrame() override {
      if (Input::GetKeyDown(KeyCode::Escape) && panelGroup) panelGroup->interactable = true;
    }
  };
  Create("SettingsBack").AddComponent<CloseOnBack>().panelGroup = &group;
  PressBack();
  EXPECT_TRUE(Paused());
  EXPECT_TRUE(group.interactable);
  PressBack();  // now the panel's own: resume
  EXPECT_TRUE(Running());
}

TEST_F(PauseControllerTest, PausingNeverStacksAndNeverOverridesAStoppedGame) {
  button->OnClick();
  button->OnClick();
  controller->Pause();
  EXPECT_TRUE(Paused());
  EXPECT_EQ(listener->pauses, 1);
  EXPECT_EQ(music->pauses, 1);
  controller->Unpause();

  // The failure menu has stopped time, or time is running down towards it: neither the key nor
  // the button pauses.
  for (float scale : {0.0f, 0.4f}) {
    Time::SetTimeScale(scale);
    PressBack();
    button->OnClick();
    EXPECT_FALSE(controller->paused());
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(listener->pauses, 1);
  }

  // An inactive pause button does nothing.
  Time::SetTimeScale(1.0f);
  button->active = false;
  button->OnClick();
  EXPECT_FALSE(controller->paused());
}

TEST_F(PauseControllerTest, ResumingAlwaysRunsAtNormalSpeed) {
  Time::SetTimeScale(0.3f);
  controller->Pause();
  controller->Unpause();
  EXPECT_TRUE(Running());
}

TEST_F(PauseControllerTest, DisabledTheBackKeyDoesNothing) {
  controller->SetEnabled(false);
  PressBack();
  EXPECT_TRUE(Running());
  EXPECT_EQ(listener->pauses, 0);
}

TEST_F(PauseControllerTest, RestartFromThePanelLoadsTheFlightSceneAtNormalSpeed) {
  controller->Pause();
  const int resumes = music->resumes;
  controller->OnButtonRestart();
  EXPECT_FALSE(controller->paused());
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_EQ(music->resumes, resumes);  // the music is not resumed, the scene goes anyway
  EXPECT_EQ(listener->resumes, 0);
  Frame();
  EXPECT_EQ(builds, 2);
}

TEST_F(PauseControllerTest, TheRestartButtonReloadsWhicheverSceneIsActive) {
  ASSERT_TRUE(engine.LoadSceneNow("Other"));
  Time::SetTimeScale(0.0f);
  FindFirst<RestartLevelButton>()->Restart();
  Frame();
  EXPECT_EQ(otherBuilds, 2);
  EXPECT_EQ(builds, 1);
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

}  // namespace
