/*
 * Drives the privacy policy component through launch, acceptance, opting out, withdrawal and its
 * page links, against offline services and a recording shell. Registered scene builders create the
 * object tree and leave pointers to it in a PrivacyScene, which the tests use to press buttons and
 * flip toggles. Start loads a scene and runs one frame, so anything the component should find at
 * its start, such as a stored agreement, must be set before that call. Results are read from the
 * settings store, the recorded service calls, the time scale and the active scene name. The
 * settings store, shell, configuration and time scale are global state, which the fixture installs
 * or restores around each test.
 */
#include "privacy/privacy_policy.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/services/app_shell.h"
#include "engine/services/configuration.h"
#include "engine/services/offline_services.h"
#include "engine/services/settings_store.h"
#include "privacy/fade_out_privacy.h"
#include "support/engine_fixture.h"

namespace {

using engine::ChartboostNetwork;
using engine::SceneObject;

// The privacy screens as a scene builds them: a start policy with its toggle, hints and accept
// button, the privacy screen with its banner, the withdrawal dialog with its overlay and goodbye,
// and the two ad objects, switched off until consent.
struct PrivacyScene {
  PrivacyPolicy* policy = nullptr;
  SceneObject* adsObject = nullptr;
  SceneObject* chartboostObject = nullptr;
  SceneObject* chartboostParent = nullptr;
  engine::Toggle* consentToggle = nullptr;
  engine::Toggle* optOutToggle = nullptr;
  engine::Button* acceptButton = nullptr;
  engine::CanvasGroup* acceptGroup = nullptr;
  FadeOutPrivacy* fade = nullptr;

  // Creates the objects and fills in the references the policy component needs before its first
  // frame. With adObjects false the two ad references stay unset, which gives the case of a scene
  // without ads.
  static void Build(PrivacyScene* s, engine::Scene& scene, bool adObjects) {
    // A null parent makes the object a root of the scene.
    auto obj = [&](const char* name, SceneObject* parent = nullptr) -> SceneObject& {
      return scene.CreateObject(name, parent ? &parent->transform() : nullptr);
    };
    SceneObject& root = obj("Privacy");
    s->policy = &root.AddComponent<PrivacyPolicy>();
    PrivacyPolicy& p = *s->policy;
    p.mainText = obj("MainText", &root);
    p.policyLinks = obj("Links", &root);
    p._UI = obj("UI", &root);
    p._UIBanner = obj("Banner", &root);
    SceneObject& start = obj("StartPolicy", &root);
    p.startPolicy = start;
    p.startPolicyArrowA = obj("ArrowA", &start);
    p.startPolicyArrowB = obj("ArrowB", &start);
    s->consentToggle = &obj("Consent", &start).AddComponent<engine::Toggle>();
    // Consent begins off, so a test's SetIsOn(true) is a real change that reaches the listener
    // added next.
    s->consentToggle->SetIsOnWithoutNotify(false);
    s->consentToggle->onValueChanged.AddListener(
        [policy = engine::Ref<PrivacyPolicy>(p)](bool) { policy->UpdateStartPolicyUI(); });
    p.startPolicyToggle = *s->consentToggle;
    SceneObject& accept = obj("Accept", &start);
    s->acceptButton = &accept.AddComponent<engine::Button>();
    s->acceptButton->onClick.AddListener(&p, &PrivacyPolicy::OnClickAcceptStartPolicy);
    s->acceptGroup = &accept.AddComponent<engine::CanvasGroup>();
    p.acceptStartPolicyButton = *s->acceptButton;
    p.acceptStartPolicyButtonCanvasGroup = *s->acceptGroup;
    s->optOutToggle = &obj("OptOut", &root).AddComponent<engine::Toggle>();
    // Flipping this toggle in a test runs the same handler as a player's tap, so the tests need
    // not call OnToggleTrackingOptOut themselves.
    s->optOutToggle->onValueChanged.AddListener(
        [policy = engine::Ref<PrivacyPolicy>(p)](bool) { policy->OnToggleTrackingOptOut(); });
    p.optOutToggle = *s->optOutToggle;
    if (adObjects) {
      s->adsObject = &obj("InterstitialIntegration");
      s->adsObject->SetActive(false);
      s->chartboostParent = &obj("AdsRoot");
      // The offset parent gives the ad object a world position other than the origin. If detaching
      // it lost that position, the first-launch test would see something other than (3, 4, 5).
      s->chartboostParent->transform().SetPosition({3, 4, 5});
      s->chartboostObject = &obj("Chartboost", s->chartboostParent);
      s->chartboostObject->SetActive(false);
      p.interstitialIntegrationGO = *s->adsObject;
      p.chartboostGO = *s->chartboostObject;
    }
    p.optOutDialog2021 = obj("OptOutDialog", &root);
    p.buttonOpenOptOutDialog2021 = obj("OpenOptOutDialog", &root);
    SceneObject& overlay = obj("FadeOptOut", &root);
    s->fade = &overlay.AddComponent<FadeOutPrivacy>();
    // The fade drives the group on its own overlay object, so the tests can follow its progress
    // through this alpha.
    s->fade->canvasGroup = overlay.AddComponent<engine::CanvasGroup>();
    p.fadeOptOut2021 = overlay;
    p.textGoodbye2021 = obj("Goodbye", &root);
  }
};

class PrivacyPolicyTest : public test::EngineTest {
 protected:
  // The engine owns the services; the fixture keeps a reference to inspect them. The store, shell
  // and configuration are made current here, before any scene is loaded.
  PrivacyPolicyTest() : services(engine.AddSystem(std::make_unique<engine::OfflineServices>())) {
    engine::SettingsStore::SetCurrent(&store);
    engine::ApplicationShell::SetCurrent(&shell);
    engine::Configuration::SetCurrent(&configuration);
    // Privacy and Settings have identical contents, so any difference in behaviour comes from the
    // scene name. Bare leaves out the ad objects, and MainMenu holds no policy at all.
    engine.RegisterScene("Privacy", [this](engine::Scene& scene) { Keep(scene, true); });
    engine.RegisterScene("Settings", [this](engine::Scene& scene) { Keep(scene, true); });
    engine.RegisterScene("Bare", [this](engine::Scene& scene) { Keep(scene, false); });
    engine.RegisterScene("MainMenu", [](engine::Scene& scene) { scene.CreateObject("Menu"); });
  }
  ~PrivacyPolicyTest() override {
    // The scene goes first, while the store, shell and configuration are still current for any
    // component being destroyed. The time scale is reset last because a test may end with the game
    // frozen.
    engine.scene().DestroyAll();
    engine::Configuration::SetCurrent(nullptr);
    engine::ApplicationShell::SetCurrent(nullptr);
    engine::SettingsStore::SetCurrent(nullptr);
    engine::Time::SetTimeScale(1.0f);
  }

  void Keep(engine::Scene& scene, bool adObjects) {
    // The old PrivacyScene is released here, so a reference returned by an earlier Start must not
    // be used after another of these scenes loads. Loading MainMenu does not come through here and
    // leaves the struct in place.
    built = std::make_unique<PrivacyScene>();
    PrivacyScene::Build(built.get(), scene, adObjects);
  }
  // Loads a scene and runs its first frame (the privacy component's start).
  PrivacyScene& Start(const std::string& sceneName) {
    // Loading runs the registered builder, so built is filled in before the frame starts the
    // component.
    engine.LoadSceneNow(sceneName);
    Frame();
    return *built;
  }

  // A fresh in-memory store per test means that no agreement is stored unless the test sets one.
  engine::SettingsStore store{":memory:"};
  engine::RecordingShell shell;
  engine::Configuration configuration;
  engine::OfflineServices& services;
  std::unique_ptr<PrivacyScene> built;
};

TEST_F(PrivacyPolicyTest, FirstLaunchFreezesTheGameUntilThePolicyIsAccepted) {
  PrivacyScene& s = Start("Privacy");
  PrivacyPolicy& p = *s.policy;

  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_TRUE(p.startPolicy->activeSelf());
  EXPECT_TRUE(p.IsPolicyActive());
  EXPECT_FALSE(p.IsUIActive());
  EXPECT_FALSE(services.analytics.enabled);
  EXPECT_FALSE(services.analytics.initializeOnStartup);
  EXPECT_FALSE(services.performanceReporting.enabled);
  EXPECT_EQ(services.appLovin.hasUserConsent, "false");
  EXPECT_EQ(services.appLovin.isAgeRestrictedUser, "true");
  // The ad objects are off before consent: Chartboost hears nothing.
  EXPECT_TRUE(services.chartboost.calls.empty());

  // Consent off: the accept button is dim and a click does nothing.
  EXPECT_TRUE(p.startPolicyArrowA->activeSelf());
  EXPECT_FALSE(p.startPolicyArrowB->activeSelf());
  EXPECT_FLOAT_EQ(s.acceptGroup->alpha(), 0.3f);
  s.acceptButton->Press();
  EXPECT_EQ(PrivacyPolicy::AgreedStartPolicy(), 0);

  // The change goes through the toggle's listener to UpdateStartPolicyUI, which swaps the arrows
  // and brings the button to full alpha.
  s.consentToggle->SetIsOn(true);
  EXPECT_FALSE(p.startPolicyArrowA->activeSelf());
  EXPECT_TRUE(p.startPolicyArrowB->activeSelf());
  EXPECT_FLOAT_EQ(s.acceptGroup->alpha(), 1.0f);

  // The same button that did nothing above now stores the agreement, restores the time scale and
  // switches on analytics and both ad objects. Performance reporting stays off even after
  // acceptance.
  s.acceptButton->Press();
  EXPECT_EQ(PrivacyPolicy::AgreedStartPolicy(), 1);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_TRUE(services.analytics.enabled);
  EXPECT_TRUE(services.analytics.initializeOnStartup);
  EXPECT_TRUE(services.analytics.deviceStatsEnabled);
  EXPECT_FALSE(services.performanceReporting.enabled);
  EXPECT_TRUE(s.adsObject->activeSelf());
  EXPECT_TRUE(s.chartboostObject->activeSelf());
  // Chartboost's object became a root of the scene where it stood.
  EXPECT_EQ(s.chartboostObject->transform().parent(), nullptr);
  EXPECT_EQ(s.chartboostObject->transform().position(), engine::vec3(3, 4, 5));
  // The opt-out (on) is applied to the ad objects now that they are on.
  EXPECT_TRUE(services.analytics.limitUserTracking);
  // The list is checked first because back() on an empty vector is undefined.
  ASSERT_FALSE(services.chartboost.dataUseConsents.empty());
  EXPECT_EQ(services.chartboost.dataUseConsents.back(),
            ChartboostNetwork::GdprConsent::NonBehavioral);
  EXPECT_FALSE(p.startPolicy->activeSelf());

  // The menu replaces this scene during the next frame, so everything read through s and p has to
  // be checked before it.
  Frame();
  EXPECT_EQ(engine.activeSceneName(), "MainMenu");
}

TEST_F(PrivacyPolicyTest, LaterLaunchesGoStraightOnOrSwitchTheAdObjectsOn) {
  PrivacyPolicy::SetAgreedStartPolicy(1);
  Start("Privacy");
  // Start already ran the frame in which the policy asked for the menu; this one lets the scene
  // change take effect.
  Frame();
  EXPECT_EQ(engine.activeSceneName(), "MainMenu");
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);

  PrivacyScene& s = Start("Settings");
  EXPECT_EQ(engine.activeSceneName(), "Settings");
  EXPECT_TRUE(s.adsObject->activeSelf());
  EXPECT_TRUE(s.chartboostObject->activeSelf());
  EXPECT_FALSE(s.policy->startPolicy->activeSelf());
  EXPECT_FALSE(s.policy->IsPolicyActive());
  // Two policies have existed by now, one per loaded scene, and Instance must refer to the newer.
  EXPECT_EQ(PrivacyPolicy::Instance.get(), s.policy);
  // Analytics were switched off at creation and stay off: only accepting switches them on.
  EXPECT_FALSE(services.analytics.enabled);
}

TEST_F(PrivacyPolicyTest, EveryStartOptsOutAgainAndTheToggleLiftsItUntilTheNext) {
  PrivacyPolicy::SetAgreedStartPolicy(1);
  // A stored 0 would mean not opted out. The start has to overwrite it with 1, which shows that
  // the choice does not carry over from one start to the next.
  PrivacyPolicy::SetOptOut(0);
  PrivacyScene& s = Start("Settings");
  EXPECT_EQ(store.GetInt("OPT_OUT_TOGGLE"), 1);
  EXPECT_TRUE(s.optOutToggle->isOn());
  EXPECT_TRUE(services.analytics.limitUserTracking);

  // Switching off stores 0, lifts the analytics limit and sends the ad network the behavioural
  // consent; the reload below must undo all three.
  s.optOutToggle->SetIsOn(false);
  EXPECT_EQ(store.GetInt("OPT_OUT_TOGGLE"), 0);
  EXPECT_FALSE(services.analytics.limitUserTracking);
  EXPECT_EQ(services.chartboost.dataUseConsents.back(), ChartboostNetwork::GdprConsent::Behavioral);

  PrivacyScene& again = Start("Settings");
  EXPECT_EQ(store.GetInt("OPT_OUT_TOGGLE"), 1);
  EXPECT_TRUE(again.optOutToggle->isOn());
  EXPECT_TRUE(services.analytics.limitUserTracking);
  EXPECT_EQ(services.chartboost.dataUseConsents.back(),
            ChartboostNetwork::GdprConsent::NonBehavioral);
}

TEST_F(PrivacyPolicyTest, WithoutBothAdObjectsActiveChartboostHearsNoConsent) {
  PrivacyPolicy::SetAgreedStartPolicy(1);
  PrivacyScene& s = Start("Bare");  // no ad objects at all
  s.optOutToggle->SetIsOn(false);
  EXPECT_FALSE(services.analytics.limitUserTracking);
  EXPECT_TRUE(services.chartboost.calls.empty());

  PrivacyScene& withAds = Start("Settings");
  // One inactive object of the two is enough to keep the consent from being sent, while the
  // analytics limit still follows the toggle.
  withAds.chartboostObject->SetActive(false);
  // Drops what was recorded during the start, so the check below covers the toggle alone.
  services.chartboost.calls.clear();
  withAds.optOutToggle->SetIsOn(false);
  EXPECT_FALSE(services.analytics.limitUserTracking);
  EXPECT_TRUE(services.chartboost.calls.empty());
}

TEST_F(PrivacyPolicyTest, TheWithdrawalButtonIsShownOnlyForAStoredOne) {
  PrivacyPolicy::SetAgreedStartPolicy(1);
  PrivacyScene& s = Start("Settings");
  engine::LogCapture log;
  // The value 2 shows that the button needs exactly 1, not just any nonzero value. The capture
  // spans all three passes, but each logged number differs, so an earlier line cannot satisfy a
  // later check.
  for (int stored : {1, 0, 2}) {
    PrivacyPolicy::SetAgreedStartPolicy(stored);
    s.policy->ActivatePolicyGUI();
    EXPECT_EQ(s.policy->buttonOpenOptOutDialog2021->activeSelf(), stored == 1) << stored;
    EXPECT_TRUE(log.Contains("AgreedStartPolicy = " + std::to_string(stored)));
  }
  EXPECT_TRUE(s.policy->IsUIActive());
  EXPECT_FALSE(s.policy->_UIBanner->activeSelf());
  // Closing the policy page brings its banner back; the banner then has its own close call.
  s.policy->ClosePolicyGUI();
  EXPECT_FALSE(s.policy->IsUIActive());
  EXPECT_TRUE(s.policy->_UIBanner->activeSelf());
  s.policy->ClosePolicyBannerGUI();
  EXPECT_FALSE(s.policy->_UIBanner->activeSelf());
}

TEST_F(PrivacyPolicyTest, WithdrawalFromAFrozenGameFadesSaysGoodbyeAndQuits) {
  PrivacyScene& s = Start("Privacy");  // the start policy froze the game
  ASSERT_EQ(engine::Time::timeScale(), 0.0f);
  // The agreements are written directly instead of pressing accept, which would have unfrozen the
  // game. The withdrawal must therefore run at time scale 0, with a fade and waits that do not
  // depend on scaled time.
  PrivacyPolicy::SetAgreedStartPolicy(1);
  PrivacyPolicy::SetAgreedPolicy(1);

  s.policy->OnButtonOptOut2021();
  EXPECT_TRUE(s.policy->optOutDialog2021->activeSelf());
  s.policy->OptOut2021Final();
  EXPECT_EQ(PrivacyPolicy::AgreedStartPolicy(), 0);
  EXPECT_EQ(PrivacyPolicy::AgreedPolicy(), 0);
  EXPECT_TRUE(s.policy->fadeOptOut2021->activeSelf());
  EXPECT_FLOAT_EQ(s.fade->canvasGroup->alpha(), 0.0f);

  // At 60 frames a second the checks fall at frames 30, 88, 91, 176 and 182. The goodbye text must
  // appear between 1.47 s and 1.52 s, and the quit must come between 2.93 s and 3.03 s.
  Frames(30);  // 0.5 s
  EXPECT_NEAR(s.fade->canvasGroup->alpha(), 0.5f, 0.02f);
  Frames(58);  // 1.47 s
  EXPECT_FALSE(s.policy->textGoodbye2021->activeSelf());
  Frames(3);
  EXPECT_TRUE(s.policy->textGoodbye2021->activeSelf());
  EXPECT_FLOAT_EQ(s.fade->canvasGroup->alpha(), 1.0f);
  Frames(85);  // 2.93 s
  EXPECT_EQ(shell.quitCount, 0);
  Frames(6);
  EXPECT_EQ(shell.quitCount, 1);
  EXPECT_TRUE(engine.quitRequested());
}

TEST_F(PrivacyPolicyTest, AFailingServiceIsLoggedAndTheNextStepStillRuns) {
  // Each service in turn refuses every switch; the steps after it still reach theirs.
  for (int failing = 0; failing < 3; ++failing) {
    services.analytics.failing = failing == 0;
    services.chartboost.failing = failing == 1;
    services.appLovin.failing = failing == 2;
    // Emptied so that a value left by an earlier pass cannot hide a refusal: when this service
    // fails the string must still be empty at the end.
    services.appLovin.hasUserConsent.clear();
    services.chartboost.calls.clear();
    PrivacyPolicy::SetAgreedStartPolicy(0);
    engine::LogCapture log;
    // Start is not used here because the ad objects must be switched on between the load and the
    // first frame. Otherwise the component would start with them inactive and the ad network step
    // would have nothing to reach.
    engine.LoadSceneNow("Settings");
    PrivacyScene& s = *built;
    s.adsObject->SetActive(true);
    s.chartboostObject->SetActive(true);
    Frame();
    const char* expected[] = {"PR - A", "PR - B", "PR - C"};
    for (int step = 0; step < 3; ++step) {
      // Exactly one of the three messages may appear, the one whose position matches the failing
      // service: A for analytics, B for Chartboost, C for AppLovin. The capture is new in each
      // pass, so earlier errors do not count.
      EXPECT_EQ(log.Contains(engine::LogLevel::Error, expected[step]), step == failing)
          << "failing " << failing << ", step " << step;
    }
    EXPECT_EQ(services.appLovin.hasUserConsent, failing == 2 ? "" : "false");
    if (failing != 1) {
      EXPECT_EQ(services.chartboost.restrictDataCollection, true);
      EXPECT_EQ(services.chartboost.piDataUseConsent,
                ChartboostNetwork::PiDataUseConsent::NoBehavioral);
    }
    EXPECT_TRUE(s.policy->startPolicy->activeSelf());
  }
}

TEST_F(PrivacyPolicyTest, AcceptingGoesOnEvenWhenAnalyticsRefuseToStart) {
  PrivacyScene& s = Start("Privacy");
  // Set after the start, so the refusal hits the accept click and not the switches made at launch.
  services.analytics.failing = true;
  engine::LogCapture log;
  s.consentToggle->SetIsOn(true);
  s.acceptButton->Press();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Analytics could not be switched on"));
  EXPECT_EQ(PrivacyPolicy::AgreedStartPolicy(), 1);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  Frame();
  EXPECT_EQ(engine.activeSceneName(), "MainMenu");
}

TEST_F(PrivacyPolicyTest, EachPageButtonOpensItsConfiguredAddress) {
  using C = engine::Configuration;
  // Pairs a button handler with the configuration key it should read, so one loop can cover them
  // all through a member pointer.
  struct Case {
    void (PrivacyPolicy::*button)();
    const char* key;
  };
  const Case cases[] = {
      {&PrivacyPolicy::OnButtonLinks, C::STUDIO_PRIVACY_POLICY_URL},
      {&PrivacyPolicy::ButtonGooglePrivacyPolicy, C::GOOGLE_PRIVACY_POLICY_URL},
      {&PrivacyPolicy::ButtonChartboostPrivacyPolicy, C::CHARTBOOST_PRIVACY_POLICY_URL},
      {&PrivacyPolicy::ButtonVunglePrivacyPolicy, C::VUNGLE_PRIVACY_POLICY_URL},
      {&PrivacyPolicy::ButtonApplovinPrivacyPolicy, C::APPLOVIN_PRIVACY_POLICY_URL},
      {&PrivacyPolicy::ButtonFlurryPrivacyPolicy, C::FLURRY_OPT_OUT_URL},
      {&PrivacyPolicy::ButtonNimboAdsPrivacyPolicy, C::NIMBO_ADS_PRIVACY_POLICY_URL},
  };
  PrivacyPolicy::SetAgreedStartPolicy(1);
  PrivacyScene& s = Start("Settings");
  int n = 0;
  for (const Case& c : cases) {
    // The counter gives each page its own address, page0 to page6, so a handler that read another
    // page's key would open the wrong one and fail.
    const std::string url = "https://page" + std::to_string(n++) + ".example/privacy";
    ASSERT_TRUE(configuration.Set(c.key, url));
    (s.policy->*c.button)();
    ASSERT_FALSE(shell.openedUrls.empty());
    EXPECT_EQ(shell.openedUrls.back(), url) << c.key;
  }
  EXPECT_EQ(shell.openedUrls.size(), 7u);

  // An empty configuration stands for a missing address: the handler logs an error naming the key,
  // and the count of opened pages stays at 7.
  engine::Configuration none;
  engine::Configuration::SetCurrent(&none);
  engine::LogCapture log;
  s.policy->ButtonGooglePrivacyPolicy();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                           "No web address is configured for \"web.google_privacy_policy\""));
  EXPECT_EQ(shell.openedUrls.size(), 7u);
}

TEST_F(PrivacyPolicyTest, AgreePolicyStoresAndAsksForTheGameScene) {
  PrivacyPolicy::SetAgreedStartPolicy(1);
  PrivacyScene& s = Start("Settings");
  engine::LogCapture log;
  s.policy->AgreePolicy();
  EXPECT_EQ(PrivacyPolicy::AgreedPolicy(), 1);
  // Gives the requested scene change a frame to take effect, so that staying in Settings is a real
  // result and not just a pending load.
  Frame();
  EXPECT_EQ(engine.activeSceneName(), "Settings");  // no scene is called "Game" here
  PrivacyPolicy::AgreePolicyReset();
  // The default of -1 tells a stored 0 from a missing key, so the reset must write the value and
  // not merely remove it.
  EXPECT_EQ(store.GetInt("AGREED_POLICY", -1), 0);
}

}  // namespace
