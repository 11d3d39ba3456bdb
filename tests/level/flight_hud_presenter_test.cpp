/*
 * Checks that the flight screen's presenter fades in the controls on the play event and shows the
 * message part only when there is something to read. The fixture wires the presenter to bare
 * objects and runs one frame; the tests then change the text or the window and run another, since
 * the presenter catches up frame by frame.
 */
#include "level/flight_hud_presenter.h"

#include <gtest/gtest.h>

#include "flight_events/ui_events_publisher.h"
#include "support/engine_fixture.h"

namespace {

using namespace engine;

// The presenter on its own, with the few pieces of the flight screen it keeps in step.
class FlightHudPresenterTest : public test::EngineTest {
 protected:
  void SetUp() override {
    info = &Create("FlightInfo").AddComponent<CanvasGroup>();
    info->SetAlpha(0.0f);
    info->interactable = false;
    window = &Create("NotificationWindow");
    message = &Create("NotificationMessage", &window->transform());
    text = &Create("NotificationText").AddComponent<Text>();
    presenter = &Create("Hud").AddComponent<FlightHudPresenter>();
    presenter->flightInfo = info;
    presenter->notificationWindow = window;
    presenter->notificationMessage = message;
    presenter->notificationText = text;
    Frame();
  }

  CanvasGroup* info = nullptr;
  SceneObject* window = nullptr;
  SceneObject* message = nullptr;
  Text* text = nullptr;
  FlightHudPresenter* presenter = nullptr;
};

TEST_F(FlightHudPresenterTest, PlayFadesTheInFlightControlsInAndLetsThemTakeInput) {
  EXPECT_FALSE(info->interactable);
  UIEventsPublisher::OnPlayEvent.Raise();
  // Input is allowed at once, before a frame has passed and while the fade is still to come.
  EXPECT_TRUE(info->interactable);
  // The fade needs 2/3 s; after a full second the alpha must have stopped at 1, not gone on to
  // 1.5.
  Frames(60);  // faded in at 1.5 alpha a second
  EXPECT_FLOAT_EQ(info->alpha(), 1.0f);
}

TEST_F(FlightHudPresenterTest, TheMessagePartShowsOnlyWhileTheWindowHasAMessage) {
  Frame();
  EXPECT_FALSE(message->activeSelf()) << "no message yet";
  text->text = "Tilt the phone to steer";
  Frame();
  EXPECT_TRUE(message->activeSelf());
  window->SetActive(false);
  Frame();
  EXPECT_FALSE(message->activeSelf()) << "the window is hidden";
  window->SetActive(true);
  // The window is active again, so it is the emptied text alone that keeps the message hidden.
  presenter->HandleMessageDismissed();
  Frame();
  EXPECT_TRUE(text->text.empty());
  EXPECT_FALSE(message->activeSelf()) << "the message was read";
}

}  // namespace
