/*
 * Keeps the two volume settings as whole numbers in the settings store and passes them to the
 * mixer as fractions. Setters store and mix, previews only mix, and Apply mixes what is stored, so
 * calling it after a preview brings the stored volumes back.
 */
#include "audio/sound_settings.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/services/settings_store.h"

namespace {

// Clamped on reading too, since the store may hold a number the setters never wrote: 250 reads as
// 100.
int Stored(const char* key, int fallback) {
  return std::clamp(engine::Settings::GetInt(key, fallback), 0, SoundSettings::MAX_VOLUME);
}

// Both operands are cast because integer division would give 0 for every volume below 100; 80
// becomes 0.8.
void Mix(engine::AudioGroup group, int volume) {
  engine::AudioMixer::SetVolume(
      group, static_cast<float>(volume) / static_cast<float>(SoundSettings::MAX_VOLUME));
}

}  // namespace

int SoundSettings::MusicVolume() {
  return Stored(MUSIC_VOLUME, DEFAULT_MUSIC_VOLUME);
}

int SoundSettings::EffectsVolume() {
  return Stored(EFFECTS_VOLUME, DEFAULT_EFFECTS_VOLUME);
}

void SoundSettings::SetMusicVolume(int volume) {
  volume = std::clamp(volume, 0, MAX_VOLUME);
  engine::Settings::SetInt(MUSIC_VOLUME, volume);
  Mix(engine::AudioGroup::Music, volume);
}

void SoundSettings::SetEffectsVolume(int volume) {
  volume = std::clamp(volume, 0, MAX_VOLUME);
  engine::Settings::SetInt(EFFECTS_VOLUME, volume);
  Mix(engine::AudioGroup::Effects, volume);
}

void SoundSettings::PreviewMusicVolume(int volume) {
  Mix(engine::AudioGroup::Music, std::clamp(volume, 0, MAX_VOLUME));
}

void SoundSettings::PreviewEffectsVolume(int volume) {
  Mix(engine::AudioGroup::Effects, std::clamp(volume, 0, MAX_VOLUME));
}

void SoundSettings::Apply() {
  Mix(engine::AudioGroup::Music, MusicVolume());
  Mix(engine::AudioGroup::Effects, EffectsVolume());
}
