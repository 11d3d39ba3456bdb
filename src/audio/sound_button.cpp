/*
 * Switches all sound by setting the listener volume to 0 or 1.
 */
#include "audio/sound_button.h"

#include "engine/audio/audio_source.h"

void SoundButton::TurnOff() {
  engine::AudioListener::SetVolume(0.0f);
}

void SoundButton::TurnOn() {
  engine::AudioListener::SetVolume(1.0f);
}
