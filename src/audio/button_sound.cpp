/*
 * Looks up the shared source by name once, so later clicks only check the stored reference and the
 * clip before playing.
 */
#include "audio/button_sound.h"

#include "engine/core/scene.h"

void ButtonSound::OnFirstActivated() {
  if (engine::SceneObject* container = engine::FindObject(audioSourceContainerName)) {
    _audioSource = container->GetComponent<engine::AudioSource>();
  }
}

void ButtonSound::PlaySound() {
  if (engine::AudioSource* source = _audioSource.get(); source != nullptr && sound) {
    source->PlayOnce(sound);
  }
}

void ButtonSound::PlaySound(bool activated) {
  if (activated) PlaySound();
}
