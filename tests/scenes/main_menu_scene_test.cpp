#include "scenes/main_menu_scene.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "airplane/controls_prefs.h"
#include "audio/button_sound.h"
#include "audio/music_controller.h"
#include "audio/sound_settings.h"
#include "engine/audio/audio_source.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/input/input_system.h"
#include "engine/input/virtual_input.h"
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
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_system.h"
#include "privacy/privacy_policy.h"
#include "scenes/privacy_scene.h"
#include "support/engine_fixture.h"
#include "support/offscreen_window.h"
#include "ui/display_settings.h"

namespace {

namespace names = main_menu_ui;

// The menu as a returning player sees it (the policy accepted before), on an in-memory store with
// the offline services and a recording shell; the map is a stand-in that only says it was loaded.
class MainMenuSceneTest : public test::EngineTest {
 protected:
  MainMenuSceneTest() : services(engine.AddSystem(std::make_unique<engine::OfflineServices>())) {
    input = &engine.AddSystem(std::make_unique<engine::InputSystem>());
    engine::SettingsStore::SetCurrent(&store);
    engine::ApplicationShell::SetCurrent(&shell);
    engine::Configuration::SetCurrent(&configuration);
    ControlsPrefs::Reload();
    PrivacyPolicy::SetAgreedStartPolicy(1);
    RegisterMainMenuScene(engine);
    engine.RegisterScene("Map", [](engine::Scene& scene) { scene.CreateObject("MapStandIn"); });
  }
  ~MainMenuSceneTest() override {
    engine.scene().DestroyAll();
    engine::Configuration::SetCurrent(nullptr);
    engine::ApplicationShell::SetCurrent(nullptr);
    engine::SettingsStore::SetCurrent(nullptr);
    engine::Time::SetTimeScale(1.0f);
    engine::AudioListener::SetVolume(1.0f);
    engine::AudioMixer::SetVolume(engine::AudioGroup::Music, 1.0f);
    engine::AudioMixer::SetVolume(engine::AudioGroup::Effects, 1.0f);
    engine::VirtualInput::Reset();
  }
  void SetUp() override {
    ASSERT_TRUE(engine.LoadSceneNow(kMainMenuSceneName));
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
  static void Press(const char* name) {
    auto& button = Get<engine::Button>(name);
    ASSERT_TRUE(button.IsInteractable()) << name;
    button.Press();
  }
  // The back key: down for one frame, then up.
  void PressEscape() {
    input->InjectKeyDown(engine::KeyCode::Escape);
    Frame();
    input->InjectKeyUp(engine::KeyCode::Escape);
  }
  // Opens a page of the settings screen by its tab.
  static void ShowPage(int page) {
    Press((std::string(settings_ui::kTab) + std::to_string(page)).c_str());
  }
  static void Tick(const char* name) {
    auto& toggle = Get<engine::Toggle>(name);
    ASSERT_TRUE(toggle.IsInteractable()) << name;
    toggle.OnPointerClick({});
  }

  engine::SettingsStore store{":memory:"};
  engine::RecordingShell shell;
  engine::Configuration configuration;
  engine::OfflineServices& services;
  engine::InputSystem* input = nullptr;
};

// What other parts of the game look up by name is there and wired: the menu music playing on
// "Music", the shared effects source the clicks find, and the ads switched on by the consent.
TEST_F(MainMenuSceneTest, MusicClicksAndAdsAreWired) {
  auto& music = Get<MusicController>(names::kMusic);
  ASSERT_TRUE(music.menu);
  EXPECT_TRUE(music.menu->isPlaying());
  EXPECT_FALSE(music.gameplay);

  auto& effects = Get<engine::AudioSource>(ButtonSound::SOUND_FX_OBJECT);
  for (const char* name :
       {names::kPlayButton, names::kSettingsButton, names::kPrivacyButton, names::kExitButton}) {
    EXPECT_EQ(Get<ButtonSound>(name).audioSource(), &effects) << name;
  }
  EXPECT_TRUE(Shown(privacy_ui::kInterstitialObject));
  EXPECT_FALSE(Shown(privacy_ui::kStartPolicy));
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(MainMenuSceneTest, PlayGoesToTheMapAndExitQuits) {
  Press(names::kPlayButton);
  Frames(1);
  EXPECT_EQ(engine.activeSceneName(), "Map");
  ASSERT_TRUE(engine.LoadSceneNow(kMainMenuSceneName));
  Frames(1);
  Press(names::kExitButton);
  EXPECT_EQ(shell.quitCount, 1);
}

// The back key on the menu asks first: again (or Stay) keeps the game open, Quit quits. On the
// controls screen the back key only closes that screen.
TEST_F(MainMenuSceneTest, TheBackKeyAsksBeforeQuitting) {
  auto escape = [&] {
    PressEscape();
    Frame();
  };
  EXPECT_FALSE(Shown(names::kQuitDialog));
  escape();
  ASSERT_TRUE(Shown(names::kQuitDialog));
  EXPECT_EQ(shell.quitCount, 0);
  escape();
  EXPECT_FALSE(Shown(names::kQuitDialog)) << "the back key again stays";
  escape();
  Press(names::kStayButton);
  EXPECT_FALSE(Shown(names::kQuitDialog));
  EXPECT_EQ(shell.quitCount, 0);

  Press(names::kSettingsButton);
  Frames(30);
  escape();
  Frames(30);
  EXPECT_FALSE(Shown(names::kSettingsPanel));
  EXPECT_FALSE(Shown(names::kQuitDialog)) << "the key closed the controls screen, nothing more";

  escape();
  Press(names::kQuitButton);
  EXPECT_EQ(shell.quitCount, 1);
}

// The sound switch sets the volume of everything heard, and shows it as it stands when the menu
// opens again: the choice lasts across scenes but is not stored.
TEST_F(MainMenuSceneTest, SoundSwitchSilencesEverythingUntilSwitchedBack) {
  EXPECT_TRUE(Get<engine::Toggle>(names::kSoundToggle).isOn());
  Tick(names::kSoundToggle);
  EXPECT_EQ(engine::AudioListener::volume(), 0.0f);
  engine.LoadSceneNow(kMainMenuSceneName);
  Frames(1);
  EXPECT_FALSE(Get<engine::Toggle>(names::kSoundToggle).isOn());
  Tick(names::kSoundToggle);
  EXPECT_EQ(engine::AudioListener::volume(), 1.0f);
}

// The controls screen opens over the menu showing the stored scheme, stores each choice the way
// the next visit shows it, and goes back to the menu.
TEST_F(MainMenuSceneTest, ControlsScreenStoresTheChosenSchemeAndGoesBack) {
  EXPECT_FALSE(Shown(names::kSettingsPanel));
  Press(names::kSettingsButton);
  Frames(30);  // the cross-fade takes a quarter of a second
  ASSERT_TRUE(Shown(names::kSettingsPanel));
  EXPECT_FALSE(Shown(names::kMenuPanel));
  ShowPage(settings_ui::kControlsPage);
  EXPECT_TRUE(Get<engine::Toggle>(names::kClassicToggle).isOn()) << "the first run's scheme";

  struct Step {
    const char* toggle;
    bool roll, mouse;
  };
  // Mouse then casual is the case that needs casual to switch the roll off itself.
  const Step steps[] = {{names::kMouseToggle, true, true},
                        {names::kCasualToggle, false, false},
                        {names::kClassicToggle, true, false},
                        {names::kCasualToggle, false, false},
                        {names::kMouseToggle, true, true}};
  for (const Step& step : steps) {
    Tick(step.toggle);
    EXPECT_TRUE(Get<engine::Toggle>(step.toggle).isOn()) << step.toggle;
    EXPECT_EQ(store.GetInt(ControlsPrefs::PREF_KEY_ROLL_ENABLED, -1), step.roll ? 1 : 0)
        << step.toggle;
    EXPECT_EQ(store.GetInt(ControlsPrefs::PREF_KEY_MOUSE_ENABLED, -1), step.mouse ? 1 : 0)
        << step.toggle;
  }
  Tick(names::kInversePitchToggle);
  EXPECT_TRUE(ControlsPrefs::IsInversePitch());

  // Escape (the phone's back key) steps back as the Back button does.
  PressEscape();
  Frames(30);
  EXPECT_TRUE(Shown(names::kMenuPanel));
  EXPECT_FALSE(Shown(names::kSettingsPanel));
  EXPECT_TRUE(Get<engine::Button>(names::kPlayButton).IsInteractable());

  // The next visit shows what was stored.
  engine.LoadSceneNow(kMainMenuSceneName);
  Frames(1);
  Press(names::kSettingsButton);
  Frames(30);
  ShowPage(settings_ui::kControlsPage);
  EXPECT_TRUE(Get<engine::Toggle>(names::kMouseToggle).isOn());
  EXPECT_FALSE(Get<engine::Toggle>(names::kClassicToggle).isOn());
  EXPECT_TRUE(Get<engine::Toggle>(names::kInversePitchToggle).isOn());
}

// The settings screen's volumes and display choices: a first start shows the defaults, every
// change is stored and heard at once (music and effects apart, the sound switch still over both),
// and the next visit shows what was stored.
TEST_F(MainMenuSceneTest, SettingsScreenStoresVolumesAndDisplayAndAppliesThemAtOnce) {
  Press(names::kSettingsButton);
  Frames(30);
  auto& music = Get<engine::Slider>(settings_ui::kMusicSlider);
  auto& effects = Get<engine::Slider>(settings_ui::kEffectsSlider);
  EXPECT_EQ(music.value(), static_cast<float>(SoundSettings::DEFAULT_MUSIC_VOLUME));
  EXPECT_EQ(effects.value(), static_cast<float>(SoundSettings::DEFAULT_EFFECTS_VOLUME));
  EXPECT_EQ(Get<MusicController>(names::kMusic).menu->group, engine::AudioGroup::Music);
  EXPECT_EQ(Get<engine::AudioSource>(ButtonSound::SOUND_FX_OBJECT).group,
            engine::AudioGroup::Effects);

  music.SetValue(30);
  effects.SetValue(0);
  EXPECT_EQ(store.GetInt(SoundSettings::MUSIC_VOLUME, -1), 30);
  EXPECT_EQ(store.GetInt(SoundSettings::EFFECTS_VOLUME, -1), 0);
  EXPECT_FLOAT_EQ(engine::AudioMixer::volume(engine::AudioGroup::Music), 0.3f);
  EXPECT_EQ(engine::AudioMixer::volume(engine::AudioGroup::Effects), 0.0f);
  EXPECT_EQ(Get<engine::Text>((std::string(settings_ui::kMusicSlider) + "Value").c_str()).text,
            "30");
  EXPECT_EQ(engine::AudioListener::volume(), 1.0f);  // the switch is its own

  ShowPage(settings_ui::kDisplayPage);
  Tick((std::string(settings_ui::kWindowSizeToggle) + "2").c_str());
  EXPECT_EQ(store.GetInt(DisplaySettings::WINDOW_WIDTH, -1), 1600);
  EXPECT_EQ(store.GetInt(DisplaySettings::WINDOW_HEIGHT, -1), 900);
  EXPECT_FALSE(
      Get<engine::Toggle>((std::string(settings_ui::kWindowSizeToggle) + "1").c_str()).isOn());
  Tick(settings_ui::kFullscreenToggle);
  EXPECT_EQ(store.GetInt(DisplaySettings::FULLSCREEN, -1), 1);
  EXPECT_TRUE(Get<engine::Toggle>((std::string(settings_ui::kQualityToggle) + "1").c_str()).isOn())
      << "medium when nothing is stored";
  Tick((std::string(settings_ui::kQualityToggle) + "0").c_str());
  EXPECT_EQ(store.GetString("RENDER_QUALITY"), "low");

  engine.LoadSceneNow(kMainMenuSceneName);
  Frames(1);
  Press(names::kSettingsButton);
  Frames(30);
  EXPECT_EQ(Get<engine::Slider>(settings_ui::kMusicSlider).value(), 30.0f);
  EXPECT_EQ(Get<engine::Slider>(settings_ui::kEffectsSlider).value(), 0.0f);
  ShowPage(settings_ui::kDisplayPage);
  EXPECT_TRUE(
      Get<engine::Toggle>((std::string(settings_ui::kWindowSizeToggle) + "2").c_str()).isOn());
  EXPECT_TRUE(Get<engine::Toggle>(settings_ui::kFullscreenToggle).isOn());
}

// A drag along a volume slider is heard at every step but makes one durable write, of the value
// it ended on; a key step is stored at once.
TEST_F(MainMenuSceneTest, DraggingAVolumeSliderIsHeardAtOnceAndStoredOnceWhenReleased) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("volume-drag-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  engine.AddSystem(std::make_unique<engine::UiSystem>());  // the pointer reaches the controls
  {
    engine::SettingsStore disk(folder / "settings.db");
    engine::SettingsStore::SetCurrent(&disk);
    int writes = 0;
    disk.SetChangeListener([&writes] { ++writes; });
    Press(names::kSettingsButton);
    Frames(30);
    auto& music = Get<engine::Slider>(settings_ui::kMusicSlider);
    const auto corners = Get<engine::RectTransform>(settings_ui::kMusicSlider).GetWorldCorners();
    const float left = corners[0].x, right = corners[2].x;
    const float y = (corners[0].y + corners[1].y) * 0.5f;
    // From near the left end across most of the track, a few pixels a frame.
    writes = 0;
    input->InjectTouchDown(0, {left + 4.0f, y});
    Frame();
    float heardLow = 1.0f;
    for (float x = left + 4.0f; x < right - 20.0f; x += 3.0f) {
      input->InjectTouchMove(0, {x, y});
      Frame();
      heardLow = std::min(heardLow, engine::AudioMixer::volume(engine::AudioGroup::Music));
    }
    const float last = music.value();
    EXPECT_LT(heardLow, 0.1f) << "heard from the start of the drag";
    EXPECT_FLOAT_EQ(engine::AudioMixer::volume(engine::AudioGroup::Music), last / 100.0f);
    EXPECT_GT(last, 80.0f);
    EXPECT_EQ(writes, 0) << "nothing stored while dragging";
    input->InjectTouchUp(0, {right - 20.0f, y});
    Frame();
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(disk.GetInt(SoundSettings::MUSIC_VOLUME, -1), static_cast<int>(last));

    ASSERT_TRUE(music.Adjust(-1));  // a key step
    EXPECT_EQ(writes, 2);
    EXPECT_EQ(disk.GetInt(SoundSettings::MUSIC_VOLUME, -1), static_cast<int>(music.value()));
    engine::SettingsStore::SetCurrent(&store);
  }
  std::filesystem::remove_all(folder);
}

// Going to the controls screen and straight back (by Escape or by Back), or the other way round,
// quicker than the swap takes: the screen asked for last ends up shown and working.
TEST_F(MainMenuSceneTest, QuickSwapsBetweenTheMenuAndTheControlsScreenEndOnTheLastAskedFor) {
  Press(names::kSettingsButton);
  Frames(5);
  PressEscape();
  Frames(30);
  EXPECT_TRUE(Shown(names::kMenuPanel));
  EXPECT_FALSE(Shown(names::kSettingsPanel));

  Press(names::kSettingsButton);
  Frames(30);
  Press(names::kSettingsBackButton);
  Frames(3);
  Press(names::kSettingsButton);
  Frames(30);
  EXPECT_TRUE(Shown(names::kSettingsPanel));
  EXPECT_FALSE(Shown(names::kMenuPanel));
  Press(names::kSettingsBackButton);
  Frames(30);
  EXPECT_TRUE(Shown(names::kMenuPanel));
  EXPECT_TRUE(Get<engine::Button>(names::kPlayButton).IsInteractable());
}

// The privacy screen opens from the menu with the withdrawal offered; its pages open the
// configured addresses; withdrawing erases the consent, fades out, says goodbye and quits.
TEST_F(MainMenuSceneTest, PrivacyScreenOpensPagesAndWithdrawalQuits) {
  ASSERT_TRUE(configuration.Set(engine::Configuration::GOOGLE_PRIVACY_POLICY_URL,
                                "https://example.com/google-privacy"));
  Press(names::kPrivacyButton);
  ASSERT_TRUE(Shown(privacy_ui::kPrivacyScreen));
  EXPECT_TRUE(Shown(privacy_ui::kMainText));
  EXPECT_FALSE(Shown(privacy_ui::kPolicyLinks));

  Press(privacy_ui::kShowLinksButton);
  EXPECT_TRUE(Shown(privacy_ui::kPolicyLinks));
  EXPECT_FALSE(Shown(privacy_ui::kMainText));
  Press("GooglePolicyButton");
  ASSERT_EQ(shell.openedUrls.size(), 1u);
  EXPECT_EQ(shell.openedUrls[0], "https://example.com/google-privacy");
  Press(privacy_ui::kHideLinksButton);
  EXPECT_TRUE(Shown(privacy_ui::kMainText));

  Press(privacy_ui::kWithdrawButton);
  ASSERT_TRUE(Shown(privacy_ui::kWithdrawDialog));
  Press(privacy_ui::kWithdrawCancelButton);
  EXPECT_FALSE(Shown(privacy_ui::kWithdrawDialog));
  Press(privacy_ui::kWithdrawButton);
  Press(privacy_ui::kWithdrawConfirmButton);
  EXPECT_EQ(PrivacyPolicy::AgreedStartPolicy(), 0);
  EXPECT_TRUE(Shown(privacy_ui::kFadeOverlay));
  Frames(60);
  EXPECT_GE(Get<engine::CanvasGroup>(privacy_ui::kFadeOverlay).alpha(), 0.95f);
  EXPECT_FALSE(Shown(privacy_ui::kGoodbyeText));
  EXPECT_EQ(shell.quitCount, 0);
  Frames(40);
  EXPECT_TRUE(Shown(privacy_ui::kGoodbyeText));
  Frames(95);
  EXPECT_EQ(shell.quitCount, 1);
}

// The menu as a person sees it, rendered offscreen: the sky and the country behind it, and the
// Play button in the warm accent colour at the bottom of the screen.
class MainMenuLookTest : public MainMenuSceneTest {
 protected:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 360;

  static void SetUpTestSuite() { window.Open(kWidth, kHeight); }
  static void TearDownTestSuite() { window.Close(); }
  void SetUp() override {
    ASSERT_NE(window, nullptr) << "no GL context";
    engine.AddSystem(std::make_unique<engine::UiSystem>());
    renderer = &engine.AddSystem(
        std::make_unique<engine::RenderSystem>([] { return glm::ivec2(kWidth, kHeight); }, false));
    MainMenuSceneTest::SetUp();
  }

  static inline test::OffscreenWindow window;
  engine::RenderSystem* renderer = nullptr;
};

TEST_F(MainMenuLookTest, CountryBehindThePlayButton) {
  Frame();
  const test::Picture shot{kWidth, kHeight, renderer->ReadFrame()};
  const engine::vec3 sky = shot.Mean(10, 4, 60, 20);
  EXPECT_GT(sky.z, sky.x + 0.15f) << "blue sky at the top";
  const engine::vec3 ground = shot.Mean(4, 320, 60, 356);
  EXPECT_GT(ground.y, ground.x + 0.1f) << "green country at the bottom";
  EXPECT_GT(ground.y, ground.z + 0.1f);

  const auto c = Get<engine::RectTransform>(names::kPlayButton).GetWorldCorners();
  EXPECT_NEAR((c[0].x + c[2].x) * 0.5f, kWidth * 0.5f, 1.0f) << "centred";
  const int x0 = static_cast<int>(c[0].x) + 4;
  const engine::vec3 play = shot.Mean(x0, kHeight - static_cast<int>(c[2].y) + 4, x0 + 20,
                                      kHeight - static_cast<int>(c[0].y) - 4);
  EXPECT_GT(play.x, 0.85f);
  EXPECT_LT(play.z, 0.35f) << "the accent orange";
}

}  // namespace
