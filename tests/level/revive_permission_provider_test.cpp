/*
 * Checks when a revive request turns into a grant, with and without an advertisement in between.
 * ReviveButton calls the provider from inside a frame, ReviveListener hears the static request and
 * grant events, and both write to the fixture's journal, so one list shows the order of things.
 * Where the outcome of an advertisement matters, a fake keeps the result callback and the test
 * calls it by hand, which puts the end of the advertisement at a moment the test chooses.
 */
#include "flight_events/revive_permission_provider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/services/rewarded_video.h"
#include "level/nimbo_ads_provider.h"
#include "level/rewarded_video_ads_provider.h"
#include "support/engine_fixture.h"

namespace {

using namespace engine;

// Records, in one shared list, who heard what: the order of requests and grants is the point.
class ReviveListener : public Component {
 public:
  std::vector<std::string>* journal = nullptr;
  std::string name;
  void HandleRequest() { journal->push_back(name + " request"); }
  void HandleGrant() { journal->push_back(name + " grant"); }

 protected:
  // The events are static and outlive the component, so each Add needs its matching Remove.
  void OnEnabled() override {
    RevivePermissionProvider::OnReviveRequested.Add<&ReviveListener::HandleRequest>(this);
    RevivePermissionProvider::OnReviveGranted.Add<&ReviveListener::HandleGrant>(this);
  }
  void OnDisabled() override {
    RevivePermissionProvider::OnReviveRequested.Remove<&ReviveListener::HandleRequest>(this);
    RevivePermissionProvider::OnReviveGranted.Remove<&ReviveListener::HandleGrant>(this);
  }
};

// Presses the revive control `presses` times during its next frame, as the failure menu would.
class ReviveButton : public Component {
 public:
  RevivePermissionProvider* provider = nullptr;
  std::vector<std::string>* journal = nullptr;
  int presses = 0;

 protected:
  void OnFrame() override {
    // The entry is written after RequestRevive returns, so an event raised inside the call lands
    // before "pressed" and one raised later lands behind it.
    for (; presses > 0; --presses) {
      provider->RequestRevive();
      journal->push_back("pressed");
    }
  }
};

// An ads provider that keeps the callback so that the test can answer for the advertisement.
class FakeAdsProvider : public AbstractAdsProvider {
 public:
  OnShowResultAction pending;
  int shows = 0;
  void ShowRewardedAd(OnShowResultAction resultCallback) override {
    ++shows;
    // Holds a single callback; a further show replaces it.
    pending = std::move(resultCallback);
  }
};

class RevivePermissionProviderTest : public test::EngineTest {
 protected:
  void SetUp() override {
    // The music controller subscribes before the provider in the flight scene.
    music = &Create("Music").AddComponent<ReviveListener>();
    music->journal = &journal;
    music->name = "music";
    provider = &Create("Revive").AddComponent<RevivePermissionProvider>();
    button = &Create("ReviveButton").AddComponent<ReviveButton>();
    button->provider = provider;
    button->journal = &journal;
  }

  int Grants() const {
    int grants = 0;
    for (const auto& entry : journal) grants += entry == "music grant" ? 1 : 0;
    return grants;
  }

  std::vector<std::string> journal;
  ReviveListener* music = nullptr;
  RevivePermissionProvider* provider = nullptr;
  ReviveButton* button = nullptr;
};

TEST_F(RevivePermissionProviderTest, WithoutAnAdTheGrantComesAtTheEndOfTheFrameAfterTheRequest) {
  // The bypass, and a provider that is simply not set, behave alike.
  for (bool bypass : {true, false}) {
    SCOPED_TRACE(bypass ? "bypass" : "no provider");
    journal.clear();
    provider->bypassAdsProvider = bypass;
    // An ads provider that never answers is set on purpose: the grant can then come only from the
    // bypass taking precedence.
    if (bypass) provider->adsProvider = &Create("Ads").AddComponent<NimboAdsProvider>();
    button->presses = 1;
    Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"music request", "pressed", "music grant"}));
    Frames(3);
    EXPECT_EQ(Grants(), 1);
    // Cleared so that the second pass, without the bypass, runs with no provider at all.
    provider->adsProvider.Reset();
  }
}

TEST_F(RevivePermissionProviderTest, TwoRequestsInOneFrameGrantTwice) {
  provider->bypassAdsProvider = true;
  button->presses = 2;
  Frame();
  // Both requests are heard before the first grant, and the two grants are not merged into one.
  EXPECT_EQ(journal, (std::vector<std::string>{"music request", "pressed", "music request",
                                               "pressed", "music grant", "music grant"}));
}

TEST_F(RevivePermissionProviderTest, OnlyAnAdWatchedToTheEndGrants) {
  auto& ads = Create("Ads").AddComponent<FakeAdsProvider>();
  provider->adsProvider = &ads;
  struct Case {
    AdShowResult result;
    int grants;
    LogLevel level;
    const char* message;
  };
  const Case cases[] = {
      {AdShowResult::Finished, 1, LogLevel::Info, "The ad was successfully shown."},
      {AdShowResult::Skipped, 0, LogLevel::Info, "The ad was skipped before reaching the end."},
      {AdShowResult::Failed, 0, LogLevel::Error, "The ad failed to be shown."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    journal.clear();
    // A new capture for each case, so a message from an earlier case cannot satisfy this one.
    LogCapture log;
    button->presses = 1;
    // Two frames, so that a grant at the end of the request's frame would already show.
    Frames(2);
    ASSERT_TRUE(ads.pending);
    EXPECT_EQ(Grants(), 0);  // nothing until the advertisement has ended
    ads.pending(c.result);
    EXPECT_EQ(Grants(), c.grants);
    EXPECT_TRUE(log.Contains(c.level, c.message));
    ads.pending(c.result);  // a second report of the same advertisement changes nothing
    EXPECT_EQ(Grants(), c.grants);
  }
  EXPECT_EQ(ads.shows, 3);
}

TEST_F(RevivePermissionProviderTest, AnAdThatEndsAfterTheProviderIsGoneGrantsNothing) {
  auto& ads = Create("Ads").AddComponent<FakeAdsProvider>();
  ads.sceneObject().SetSurvivesLoads();
  provider->adsProvider = &ads;
  button->presses = 1;
  Frame();
  Destroy(provider->sceneObject());
  Frame();
  // The fake still holds the callback although the provider that passed it on is gone. Calling it
  // now must not raise the grant event.
  ads.pending(AdShowResult::Finished);
  EXPECT_EQ(Grants(), 0);
}

// Silence is the expected result here: five frames without a grant and without a log line.
TEST_F(RevivePermissionProviderTest, TheGamesOwnProviderNeverAnswers) {
  provider->adsProvider = &Create("Ads").AddComponent<NimboAdsProvider>();
  LogCapture log;
  button->presses = 1;
  Frames(5);
  EXPECT_EQ(Grants(), 0);
  EXPECT_TRUE(log.lines().empty());
}

// A rewarded-video service whose videos end when the test says so.
class FakeRewardedVideo : public RewardedVideoService {
 public:
  OnResultAction playing;
  bool IsReady() override { return true; }
  void Show(OnResultAction onResult) override { playing = std::move(onResult); }
};

TEST_F(RevivePermissionProviderTest, ARewardedVideoWatchedToTheEndGrantsTheRevive) {
  FakeRewardedVideo service;
  RewardedVideoService::SetCurrent(&service);
  // The service is a local whose address has been handed to static state. Uninstall is declared
  // after it and so is destroyed before it, also when an ASSERT returns early.
  struct Uninstall {
    ~Uninstall() { RewardedVideoService::SetCurrent(nullptr); }
  } uninstall;
  provider->adsProvider = &Create("Ads").AddComponent<RewardedVideoAdsProvider>();
  const std::pair<RewardedVideoResult, int> cases[] = {
      {RewardedVideoResult::Skipped, 0},
      {RewardedVideoResult::Failed, 0},
      {RewardedVideoResult::Finished, 1},
  };
  for (const auto& [result, grants] : cases) {
    journal.clear();
    button->presses = 1;
    Frame();
    ASSERT_TRUE(service.playing);
    service.playing(result);
    // Emptied so that the ASSERT in the next pass can hold only if a new Show has delivered a
    // callback.
    service.playing = nullptr;
    EXPECT_EQ(Grants(), grants) << static_cast<int>(result);
  }
}

}  // namespace
