#include "scenes/privacy_scene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/platform/window.h"
#include "engine/render/render_fixture.h"
#include "engine/render/render_system.h"
#include "engine/services/app_shell.h"
#include "engine/services/configuration.h"
#include "engine/services/offline_services.h"
#include "engine/services/settings_store.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_system.h"
#include "privacy/privacy_policy.h"
#include "support/engine_fixture.h"
#include "support/offscreen_window.h"

namespace {

namespace names = privacy_ui;

// The start-up scene on a fresh store, with the offline services and a recording shell; the main
// menu is a stand-in that only says it was loaded.
class PrivacySceneTest : public test::EngineTest {
 protected:
  PrivacySceneTest() : services(engine.AddSystem(std::make_unique<engine::OfflineServices>())) {
    ui = &engine.AddSystem(std::make_unique<engine::UiSystem>());
    engine::SettingsStore::SetCurrent(&store);
    engine::ApplicationShell::SetCurrent(&shell);
    engine::Configuration::SetCurrent(&configuration);
    RegisterPrivacyScene(engine);
    engine.RegisterScene("MainMenu",
                         [](engine::Scene& scene) { scene.CreateObject("MenuStandIn"); });
  }
  ~PrivacySceneTest() override {
    engine.scene().DestroyAll();
    engine::Configuration::SetCurrent(nullptr);
    engine::ApplicationShell::SetCurrent(nullptr);
    engine::SettingsStore::SetCurrent(nullptr);
    engine::Time::SetTimeScale(1.0f);
  }

  void Start() {
    ASSERT_TRUE(engine.LoadSceneNow(kPrivacySceneName));
    Frames(2);
  }
  template <class T>
  static T& Get(const char* name) {
    engine::SceneObject* object = engine::FindObject(name);
    EXPECT_NE(object, nullptr) << name;
    T* component = object != nullptr ? object->GetComponent<T>() : nullptr;
    EXPECT_NE(component, nullptr) << name;
    return *component;
  }
  static bool Shown(const char* name) { return engine::FindObject(name) != nullptr; }
  // A press and release at the middle of an element, routed as the mouse's would be.
  void ClickOn(const char* name) {
    ui->Layout({1280, 720});
    const auto corners = Get<engine::RectTransform>(name).GetWorldCorners();
    const engine::vec2 centre{(corners[0].x + corners[2].x) * 0.5f,
                              (corners[0].y + corners[2].y) * 0.5f};
    ui->RoutePointer({engine::PointerEvent::Type::Down, 0, centre});
    ui->RoutePointer({engine::PointerEvent::Type::Up, 0, centre});
  }

  engine::SettingsStore store{":memory:"};
  engine::RecordingShell shell;
  engine::Configuration configuration;
  engine::OfflineServices& services;
  engine::UiSystem* ui = nullptr;
};

// The first launch: the game stands still behind the card, and the accept button stays dim and
// dead until the consent box is ticked; accepting switches the ads on and moves to the menu.
TEST_F(PrivacySceneTest, FirstLaunchWaitsForConsentThenGoesOnToTheMenu) {
  Start();
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  ASSERT_TRUE(Shown(names::kStartPolicy));
  EXPECT_FALSE(services.analytics.enabled);
  auto& accept = Get<engine::Button>(names::kAcceptButton);
  EXPECT_FALSE(accept.IsInteractable());
  EXPECT_FLOAT_EQ(Get<engine::CanvasGroup>(names::kAcceptButton).alpha(), 0.3f);
  EXPECT_TRUE(Shown(names::kArrowA));
  EXPECT_FALSE(Shown(names::kArrowB));
  EXPECT_FALSE(Shown(names::kPrivacyScreen));
  EXPECT_FALSE(Shown(names::kWithdrawDialog));
  EXPECT_FALSE(Shown(names::kFadeOverlay));

  ClickOn(names::kAcceptButton);
  Frames(2);
  EXPECT_EQ(engine.activeSceneName(), kPrivacySceneName) << "a dim accept button does nothing";

  // A click anywhere on the consent row ticks the box.
  ClickOn(names::kConsentToggle);
  EXPECT_TRUE(Get<engine::Toggle>(names::kConsentToggle).isOn());
  EXPECT_TRUE(accept.IsInteractable());
  EXPECT_FLOAT_EQ(Get<engine::CanvasGroup>(names::kAcceptButton).alpha(), 1.0f);
  EXPECT_FALSE(Shown(names::kArrowA));
  EXPECT_TRUE(Shown(names::kArrowB));

  ClickOn(names::kAcceptButton);
  EXPECT_EQ(PrivacyPolicy::AgreedStartPolicy(), 1);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_TRUE(services.analytics.enabled);
  engine::SceneObject* interstitial = engine::FindObject(names::kInterstitialObject);
  ASSERT_NE(interstitial, nullptr) << "the ads object is switched on";
  engine::SceneObject* chartboost = engine::FindObject(names::kChartboostObject);
  ASSERT_NE(chartboost, nullptr);
  EXPECT_EQ(chartboost->transform().parent(), nullptr) << "made a root of its own";
  Frames(1);
  EXPECT_EQ(engine.activeSceneName(), "MainMenu");
}

// Every later launch goes straight on, without showing the card or freezing the game.
TEST_F(PrivacySceneTest, LaterLaunchGoesStraightToTheMenu) {
  PrivacyPolicy::SetAgreedStartPolicy(1);
  Start();
  EXPECT_EQ(engine.activeSceneName(), "MainMenu");
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

// The card's tracking box and the privacy screen's show one choice: ticking either changes the
// stored opt-out and the other box, and every start opts out again.
TEST_F(PrivacySceneTest, TrackingBoxesShareOneChoiceThatEveryStartResets) {
  Start();
  auto& startBox = Get<engine::Toggle>(names::kStartOptOutToggle);
  PrivacyPolicy& policy = Get<PrivacyPolicy>(names::kCanvas);
  ASSERT_TRUE(policy.optOutToggle);
  EXPECT_TRUE(startBox.isOn());
  EXPECT_TRUE(policy.optOutToggle->isOn());

  ClickOn(names::kStartOptOutToggle);
  EXPECT_FALSE(startBox.isOn());
  EXPECT_FALSE(policy.optOutToggle->isOn());
  EXPECT_EQ(PrivacyPolicy::OptOut(), 0);
  EXPECT_FALSE(services.analytics.limitUserTracking);

  policy.optOutToggle->SetIsOn(true);
  EXPECT_TRUE(startBox.isOn());
  EXPECT_EQ(PrivacyPolicy::OptOut(), 1);
  policy.optOutToggle->SetIsOn(false);

  engine.LoadSceneNow(kPrivacySceneName);
  Frames(2);
  EXPECT_EQ(PrivacyPolicy::OptOut(), 1);
  EXPECT_TRUE(Get<engine::Toggle>(names::kStartOptOutToggle).isOn());
  EXPECT_TRUE(services.analytics.limitUserTracking);
}

// The self-playing pilot finds the one accept button by name; no other button of the scene
// carries a name it presses.
TEST_F(PrivacySceneTest, OnlyTheAcceptButtonCarriesAPilotName) {
  Start();
  int accept = 0;
  for (engine::Button* button : engine.scene().FindAll<engine::Button>(true)) {
    const std::string& name = button->sceneObject().name();
    accept += name == names::kAcceptButton;
    EXPECT_NE(name, "PlayButton");
    EXPECT_NE(name, "ReviveButton");
    EXPECT_NE(name, "ContinueButton");
  }
  EXPECT_EQ(accept, 1);
}

// The first-launch card as a person sees it, rendered offscreen: a bright card over the dimmed
// country, the accept button faded nearly into the card until the box is ticked, then in the
// warm accent colour.
class PrivacySceneLookTest : public PrivacySceneTest {
 protected:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 360;

  static void SetUpTestSuite() { window.Open(kWidth, kHeight); }
  static void TearDownTestSuite() { window.Close(); }
  void SetUp() override {
    ASSERT_NE(window, nullptr) << "no GL context";
    renderer = &engine.AddSystem(
        std::make_unique<engine::RenderSystem>([] { return glm::ivec2(kWidth, kHeight); }, false));
  }

  test::Picture Shot() {
    Frame();
    return {kWidth, kHeight, renderer->ReadFrame()};
  }
  // The mean colour of the left fifth of an element's rectangle (clear of a centred label), in
  // the picture's rows from the top.
  static engine::vec3 LeftOf(const test::Picture& shot, const char* name) {
    const auto c = Get<engine::RectTransform>(name).GetWorldCorners();
    const int x0 = static_cast<int>(c[0].x) + 3;
    const int x1 = x0 + static_cast<int>((c[2].x - c[0].x) * 0.2f);
    const int y0 = kHeight - static_cast<int>(c[2].y) + 3;
    const int y1 = kHeight - static_cast<int>(c[0].y) - 3;
    return shot.Mean(x0, y0, x1, y1);
  }

  static inline test::OffscreenWindow window;
  engine::RenderSystem* renderer = nullptr;
};

TEST_F(PrivacySceneLookTest, AcceptButtonLightsUpOnceTheBoxIsTicked) {
  Start();
  const test::Picture before = Shot();
  const engine::vec3 card = before.Mean(480, 45, 520, 60);
  const engine::vec3 country = before.Mean(10, 150, 40, 210);
  EXPECT_GT(test::Picture::Luma(card), 0.85f) << "the card is white";
  EXPECT_LT(test::Picture::Luma(country), test::Picture::Luma(card) - 0.35f)
      << "the country behind it is dimmed";
  const engine::vec3 dim = LeftOf(before, "AcceptButton");
  EXPECT_LT(dim.x - dim.z, 0.3f) << "a faded accept button is hardly coloured";
  EXPECT_GT(test::Picture::Luma(dim), 0.75f);

  Get<engine::Toggle>(names::kConsentToggle).SetIsOn(true);
  const engine::vec3 lit = LeftOf(Shot(), "AcceptButton");
  EXPECT_GT(lit.x, 0.85f);
  EXPECT_LT(lit.z, 0.35f) << "the accent orange";
}

}  // namespace
