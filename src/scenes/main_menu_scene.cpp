#include "scenes/main_menu_scene.h"

#include <cmath>

#include "audio/music_controller.h"
#include "audio/sound_button.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/synth.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/ui/canvas_group.h"
#include "privacy/privacy_policy.h"
#include "scenes/menu_country.h"
#include "scenes/privacy_ui.h"
#include "scenes/settings_screen.h"
#include "scenes/ui_kit.h"
#include "ui/back_button.h"
#include "ui/cross_fade_canvas_groups.h"
#include "ui/exit_button.h"
#include "ui/load_scene_button.h"
#include "ui/quit_confirmation.h"

namespace {

using namespace engine;
using namespace ui_kit;
namespace names = main_menu_ui;

// A bright, unhurried tune for the menu: C, Am, F, G under a whistled melody, looping.
AudioClipPtr MenuMusicClip() {
  // Eight seconds hold the four bars of 2 seconds below. Chords and melody both have to fill that
  // length, or the loop comes round with a gap or a cut.
  SynthTrack track(8.0f, 21);
  const Envelope pad{0.25f, 0.6f, 0.55f, 0.5f};
  const float bar = 2.0f;
  const std::initializer_list<int> chords[] = {
      {48, 52, 55}, {45, 48, 52}, {41, 45, 48}, {43, 47, 50}};
  // The chords start at 0, 2, 4 and 6 seconds and are held for 1.7, which leaves 0.3 seconds
  // before the next one.
  for (int i = 0; i < 4; ++i)
    track.AddChord(static_cast<float>(i) * bar, bar - 0.3f, chords[i], Waveform::Triangle, 0.11f,
                   pad);
  // The note lengths add up to 16 beats: at 120 a minute that is 8 seconds, the same as the four
  // chords.
  track.AddMelody(0.0f, 120.0f,
                  {{72, 1},
                   {76, 1},
                   {79, 2},
                   {76, 1},
                   {72, 1},
                   {69, 2},
                   {72, 1},
                   {77, 1},
                   {81, 2},
                   {79, 1},
                   {74, 1},
                   {-1, 2}},
                  Waveform::Sine, 0.16f, {0.01f, 0.2f, 0.35f, 0.25f});
  return track.Build("MenuMusic");
}

void BuildMusic(Scene& scene) {
  SceneObject& music = scene.CreateObject(names::kMusic);
  auto& menu = music.AddComponent<AudioSource>();
  static const AudioClipPtr kMenuMusic = MenuMusicClip();  // made once, kept for every return
  menu.clip = kMenuMusic;
  menu.group = AudioGroup::Music;
  menu.loop = true;
  menu.SetVolume(0.55f);
  // The controller sits on the same object as the source it points to, so the two share one
  // lifetime.
  auto& controller = music.AddComponent<MusicController>();
  controller.menu = &menu;
  // No play or take-off here: the menu track plays until the scene is left.
  controller.changeMusicOnTakeOff = false;
}

// The back key on the menu asks before the game closes; Exit quits at once, as it says.
void BuildQuitDialog(Scene& scene, Transform& root, std::initializer_list<SceneObject*> screens) {
  // The backdrop and the card both hang under this element, so switching it on or off shows or
  // hides the whole dialog.
  RectTransform& rect = MakeElement(scene, names::kQuitDialog, root, Fill());
  MakeBackdrop(scene, "QuitBackdrop", rect.transform());
  const Panel card = MakePanel(scene, "QuitCard", rect.transform(), Centered({0, 0}, {520, 250}),
                               colors::kCard, 30.0f);
  Transform& c = card.content.transform();
  MakeTitle(scene, "QuitTitle", c, "Quit the game?", At({0, 1}, {0, 0}, {460, 56}), colors::kInk,
            Text::Anchor::MiddleLeft);
  MakeBody(scene, "QuitText", c, "Your journey is saved.", At({0, 1}, {0, -62}, {460, 34}));
  ButtonParts stay = MakeButton(scene, names::kStayButton, c, "Stay", At({0, 0}, {0, 0}, {220, 64}),
                                ButtonKind::Primary);
  stay.button.focusPriority = 1;
  stay.button.isBackControl = true;  // the pad's B; the back key itself goes to the confirmation
  ButtonParts quit = MakeButton(scene, names::kQuitButton, c, "Quit", At({1, 0}, {0, 0}, {220, 64}),
                                ButtonKind::Quiet);
  // On an object of its own: it listens for the back key while the dialog is hidden.
  auto& ask = scene.CreateObject("QuitConfirmation", &root).AddComponent<QuitConfirmation>();
  ask.dialog = rect.sceneObject();
  // Hidden from the start, but only after its parts are built and the confirmation has been given
  // its object.
  rect.sceneObject().SetActive(false);
  for (SceneObject* screen : screens) {
    // A caller may pass null for a screen that has no object; it is skipped, because the list
    // takes references.
    if (screen != nullptr) ask.screens.emplace_back(*screen);
  }
  auto& leave = quit.button.sceneObject().AddComponent<ExitButton>();
  quit.button.onClick.AddListener(&leave, &ExitButton::Activate);
  stay.button.onClick.AddListener(&ask, &QuitConfirmation::Stay);
}

}  // namespace

void BuildMainMenuScene(Scene& scene) {
  BuildMenuCountry(scene, true);
  MakeSoundFxSource(scene);
  BuildMusic(scene);

  Canvas& canvas = MakeCanvas(scene, names::kCanvas, 0);
  Transform& root = canvas.transform();

  // The title and the menu's buttons share this group, so the settings button can fade them as
  // one. The settings screen and the quit dialog are given the root instead, which keeps them out
  // of that fade.
  RectTransform& menuRect = MakeElement(scene, names::kMenuPanel, root, Fill());
  auto& menu = menuRect.sceneObject().AddComponent<CanvasGroup>();
  Transform& m = menuRect.transform();
  // The title with a soft dark copy a little below it, to stand out against a pale sky.
  Text& titleShadow = MakeTitle(scene, "GameTitleShadow", m, "Stickman Flight",
                                At({0.5f, 1}, {3, -60}, {1000, 96}), {0.05f, 0.15f, 0.35f, 0.35f});
  // Must equal the title's size below. The copy is shifted 3 right and 4 down, and at another size
  // its letters would drift away from the title's.
  titleShadow.fontSize = 76.0f;
  Text& title = MakeTitle(scene, "GameTitle", m, "Stickman Flight",
                          At({0.5f, 1}, {0, -56}, {1000, 96}), colors::kLight);
  title.fontSize = 76.0f;
  MakeHeading(scene, "GameSubtitle", m, "Fly from town to town across the world",
              At({0.5f, 1}, {0, -150}, {1000, 44}), {1, 1, 1, 0.92f}, Text::Anchor::MiddleCenter);

  ButtonParts play = MakeButton(scene, names::kPlayButton, m, "Play",
                                At({0.5f, 0}, {0, 150}, {340, 88}), ButtonKind::Primary);
  play.label.fontSize = 36.0f;
  play.button.focusPriority = 1;
  auto& load = play.button.sceneObject().AddComponent<LoadSceneButton>();
  load.sceneName = "Map";
  play.button.onClick.AddListener(&load, &LoadSceneButton::OnClick);

#ifdef __EMSCRIPTEN__
  // A page cannot close its own tab: the browser build has no Exit, and Settings and Privacy
  // share the row.
  const float settingsX = -125.0f, privacyX = 125.0f;
#else
  // Buttons 230 wide at -250, 0 and 250 leave gaps of 20. The browser's pair at -125 and 125 keeps
  // the same gap and stays centred.
  const float settingsX = -250.0f, privacyX = 0.0f;
#endif
  ButtonParts settings =
      MakeButton(scene, names::kSettingsButton, m, "Settings",
                 At({0.5f, 0}, {settingsX, 48}, {230, 64}), ButtonKind::Secondary);
  ButtonParts privacy = MakeButton(scene, names::kPrivacyButton, m, "Privacy",
                                   At({0.5f, 0}, {privacyX, 48}, {230, 64}), ButtonKind::Secondary);
#ifndef __EMSCRIPTEN__
  ButtonParts exit = MakeButton(scene, names::kExitButton, m, "Exit",
                                At({0.5f, 0}, {250, 48}, {230, 64}), ButtonKind::Quiet);
  auto& quit = exit.button.sceneObject().AddComponent<ExitButton>();
  exit.button.onClick.AddListener(&quit, &ExitButton::Activate);
#endif

  // The sound switch, on a small card in the top-right corner. It shows the listener volume as
  // it is: the choice lasts across scenes but is not stored.
  const Panel soundCard =
      MakePanel(scene, "SoundCard", m, At({1, 1}, {-24, -24}, {190, 68}), colors::kCard, 10.0f);
  // The starting state is set before the listener below is added, so building the menu does not
  // itself switch the sound.
  ToggleParts sound = MakeToggle(scene, names::kSoundToggle, soundCard.content.transform(), "Sound",
                                 Fill(), AudioListener::volume() > 0.0f);
  sound.label.bold = true;
  auto& switcher = sound.toggle.sceneObject().AddComponent<SoundButton>();
  // The new state picks one of two methods, which takes a lambda. It holds a Ref and tests it
  // before use instead of keeping a bare pointer to the component.
  sound.toggle.onValueChanged.AddListener([ref = Ref<SoundButton>(&switcher)](bool on) {
    if (!ref) return;
    if (on) {
      ref->TurnOn();
    } else {
      ref->TurnOff();
    }
  });

  // The two directions are wired separately: the component on the settings button fades from the
  // menu to this screen, and the screen's back control is given the menu's group for the way back.
  const SettingsScreen controls = BuildSettingsScreen(scene, root);
  CanvasGroup& settingsGroup = controls.group;
  auto& open = settings.button.sceneObject().AddComponent<CrossFadeCanvasGroups>();
  open.fromGroup = &menu;
  open.toGroup = &settingsGroup;
  open.speed = 4.0f;
  settings.button.onClick.AddListener(&open, &CrossFadeCanvasGroups::Activate);
  controls.back.mainMenu = &menu;

  PrivacyPolicy& policy = BuildPrivacyUi(scene);
  privacy.button.onClick.AddListener(&policy, &PrivacyPolicy::ActivatePolicyGUI);
  // Needs the objects of both screens, so it has to follow the calls that build them.
  BuildQuitDialog(scene, root, {&settingsGroup.sceneObject(), policy._UI.get()});
}

void RegisterMainMenuScene(Engine& engine) {
  engine.RegisterScene(kMainMenuSceneName, BuildMainMenuScene);
}
