#include "flight_events/ui_events_publisher.h"

#include <gtest/gtest.h>

#include "support/engine_fixture.h"

namespace {

class PlayListener : public engine::Component {
 public:
  int plays = 0;
  void HandlePlay() { ++plays; }

 protected:
  void OnEnabled() override { UIEventsPublisher::OnPlayEvent.Add(this, &PlayListener::HandlePlay); }
  void OnDisabled() override {
    UIEventsPublisher::OnPlayEvent.Remove(this, &PlayListener::HandlePlay);
  }
};

using UIEventsPublisherTest = test::EngineTest;

TEST_F(UIEventsPublisherTest, PublishPlayReachesEnabledListenersOnly) {
  auto& publisher = Create("Menu").AddComponent<UIEventsPublisher>();
  publisher.PublishPlay();  // nobody listens: nothing happens, nothing breaks

  auto& listener = Create("Listener").AddComponent<PlayListener>();
  publisher.PublishPlay();
  EXPECT_EQ(listener.plays, 1);

  listener.SetEnabled(false);
  publisher.PublishPlay();
  EXPECT_EQ(listener.plays, 1);
  EXPECT_FALSE(UIEventsPublisher::OnPlayEvent.HasSubscribers());
}

}  // namespace
