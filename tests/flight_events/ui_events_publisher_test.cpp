/*
 * Checks that a published play request reaches listeners through a static event, and that a
 * listener counts only while enabled, because it subscribes and unsubscribes along with its
 * enabled state.
 */
#include "flight_events/ui_events_publisher.h"

#include <gtest/gtest.h>

#include "support/engine_fixture.h"

namespace {

class PlayListener : public engine::Component {
 public:
  int plays = 0;
  void HandlePlay() { ++plays; }

 protected:
  void OnEnabled() override { UIEventsPublisher::OnPlayEvent.Add<&PlayListener::HandlePlay>(this); }
  void OnDisabled() override {
    UIEventsPublisher::OnPlayEvent.Remove<&PlayListener::HandlePlay>(this);
  }
};

using UIEventsPublisherTest = test::EngineTest;

TEST_F(UIEventsPublisherTest, PublishPlayReachesEnabledListenersOnly) {
  auto& publisher = Create("Menu").AddComponent<UIEventsPublisher>();
  publisher.PublishPlay();  // nobody listens: nothing happens, nothing breaks

  auto& listener = Create("Listener").AddComponent<PlayListener>();
  publisher.PublishPlay();
  EXPECT_EQ(listener.plays, 1);

  // Disabling removes the only subscriber, so the count stays at 1 and the event ends up empty.
  listener.SetEnabled(false);
  publisher.PublishPlay();
  EXPECT_EQ(listener.plays, 1);
  EXPECT_FALSE(UIEventsPublisher::OnPlayEvent.HasSubscribers());
}

}  // namespace
