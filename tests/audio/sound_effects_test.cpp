/*
 * Triggers sounds through fuel, revive, button and toggle events and counts the voices playing on
 * one source. Sfx() puts that source on an object with the name ButtonSound looks for, so the
 * effects and the button clicks share it. Links and clips are found or checked when the first
 * frame runs, which is why each test runs a frame before it triggers anything.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "audio/button_sound.h"
#include "audio/sfx_controller.h"
#include "audio/sound_button.h"
#include "engine/ui/button.h"
#include "engine/ui/toggle.h"
#include "flight_events/revive_permission_provider.h"
#include "fuel/fuel_controller.h"
#include "support/engine_fixture.h"

namespace {

using namespace engine;

// The sample count is the length times 1000, so 0.1 s gives 100 samples.
AudioClipPtr Clip(float seconds) {
  return std::make_shared<AudioClip>(
      "fx", std::vector<int16_t>(static_cast<size_t>(seconds * 1000)), 1000);
}

class SoundEffectsTest : public test::EngineTest {
 protected:
  // The listener's volume is static and would carry a muted state into later tests; this runs even
  // when a test stops at a failed ASSERT.
  void TearDown() override {
    AudioListener::SetVolume(1.0f);
    EngineTest::TearDown();
  }

  SfxController& Sfx(bool withSource = true) {
    Scene::ConstructionScope scope(engine.scene());
    SceneObject& object = Create(ButtonSound::SOUND_FX_OBJECT);
    source = &object.AddComponent<AudioSource>();
    SfxController& sfx = object.AddComponent<SfxController>();
    // Without the link the object still has its AudioSource; only the controller's reference to it
    // is missing.
    if (withSource) sfx.audioSource = source;
    sfx.lowFuelSound = Clip(1.0f);
    sfx.levelFailSound = Clip(1.0f);
    sfx.userRevivedSound = Clip(2.0f);
    return sfx;
  }

  AudioSource* source = nullptr;
};

TEST_F(SoundEffectsTest, FuelAndReviveSoundsOverlapAsOneShots) {
  Sfx();
  Frame();
  FuelController::OnFuelLowEvent.Raise();
  Frames(6);
  FuelController::OnFuelEmptyEvent.Raise();
  EXPECT_EQ(source->playingVoiceCount(), 2);
  RevivePermissionProvider::OnReviveGranted.Raise();
  EXPECT_EQ(source->playingVoiceCount(), 3);
  // Both fuel clips last one second and the later one began just before these 61 frames, so both
  // have ended. The two-second revive clip has almost a second left.
  Frames(61);
  EXPECT_EQ(source->playingVoiceCount(), 1);  // the revive cheer still plays
}

TEST_F(SoundEffectsTest, WithoutASourceItDisablesItselfAndListensToNothing) {
  SfxController& sfx = Sfx(false);
  Frame();
  EXPECT_FALSE(sfx.enabled());
  // The events are static, so this also needs every earlier listener to have unsubscribed.
  EXPECT_FALSE(FuelController::OnFuelLowEvent.HasSubscribers());
  EXPECT_FALSE(RevivePermissionProvider::OnReviveGranted.HasSubscribers());
}

TEST_F(SoundEffectsTest, MissingClipsAreSkipped) {
  SfxController& sfx = Sfx();
  sfx.lowFuelSound = nullptr;
  Frame();
  FuelController::OnFuelLowEvent.Raise();
  EXPECT_FALSE(source->isPlaying());
  // The other clips are still set, so the silence after this comes from disabling the controller,
  // not from a missing clip.
  sfx.SetEnabled(false);
  FuelController::OnFuelEmptyEvent.Raise();
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(SoundEffectsTest, ButtonsClickOnTheSharedSourceTogglesOnlyWhenSwitchedOn) {
  Sfx();
  SceneObject& buttonObject = Create("Play");
  Button& button = buttonObject.AddComponent<Button>();
  ButtonSound& click = buttonObject.AddComponent<ButtonSound>();
  click.sound = Clip(0.1f);
  // PlaySound is overloaded; the cast picks the version without a parameter here and the bool
  // version for the toggle.
  button.onClick.AddListener(&click, static_cast<void (ButtonSound::*)()>(&ButtonSound::PlaySound));

  SceneObject& toggleObject = Create("Option");
  Toggle& toggle = toggleObject.AddComponent<Toggle>();
  ButtonSound& toggleClick = toggleObject.AddComponent<ButtonSound>();
  toggleClick.sound = Clip(0.1f);
  toggle.onValueChanged.AddListener(
      &toggleClick, static_cast<void (ButtonSound::*)(bool)>(&ButtonSound::PlaySound));
  Frame();
  ASSERT_EQ(click.audioSource(), source);

  button.Press();
  EXPECT_EQ(source->playingVoiceCount(), 1);
  // No frame runs between these steps, so the 0.1 s click is still counted: switching off leaves
  // one voice, switching on makes two.
  toggle.SetIsOn(false);
  EXPECT_EQ(source->playingVoiceCount(), 1);
  toggle.SetIsOn(true);
  EXPECT_EQ(source->playingVoiceCount(), 2);
}

TEST_F(SoundEffectsTest, ButtonSoundWithoutItsContainerStaysSilent) {
  ButtonSound& click = Create("Lonely").AddComponent<ButtonSound>();
  click.audioSourceContainerName = "NoSuchObject";
  click.sound = Clip(0.1f);
  Frame();
  // With no source found, the call must return quietly instead of using a null pointer.
  click.PlaySound();
  EXPECT_EQ(click.audioSource(), nullptr);
}

TEST_F(SoundEffectsTest, SoundSwitchSilencesEverythingThatKeepsPlaying) {
  Sfx();
  SoundButton& soundSwitch = Create("SoundSwitch").AddComponent<SoundButton>();
  Frame();
  // Five seconds outlast the 30 frames below, so a source that has stopped playing would mean the
  // switch had stopped it.
  source->PlayOnce(Clip(5.0f));
  soundSwitch.TurnOff();
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0.0f);
  Frames(30);
  EXPECT_TRUE(source->isPlaying());
  soundSwitch.TurnOn();
  EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
  // The switch works on the listener alone; the source's own volume is untouched.
  EXPECT_FLOAT_EQ(source->volume(), 1.0f);
}

}  // namespace
