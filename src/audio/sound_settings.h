#pragma once

// The player's music and effects volumes, 0 to 100, kept in the settings store. Each scales
// every source of its group (the music tracks; everything else) through the engine's mixer, at
// once for what already plays. The sound switch (SoundButton) mutes both on top of them.
// A first start has the defaults; a stored value out of range, or not a number, reads as the
// nearest allowed value or the default.
class SoundSettings {
 public:
  static constexpr const char* MUSIC_VOLUME = "MUSIC_VOLUME";
  static constexpr const char* EFFECTS_VOLUME = "EFFECTS_VOLUME";
  static constexpr int DEFAULT_MUSIC_VOLUME = 80;
  static constexpr int DEFAULT_EFFECTS_VOLUME = 100;
  static constexpr int MAX_VOLUME = 100;

  static int MusicVolume();
  static int EffectsVolume();
  // Stores the volume (limited to 0..100) and applies it.
  static void SetMusicVolume(int volume);
  static void SetEffectsVolume(int volume);
  // Applies the volume (limited to 0..100) without storing it: while a slider is being dragged.
  static void PreviewMusicVolume(int volume);
  static void PreviewEffectsVolume(int volume);
  // Sets the mixer from the stored volumes (start-up).
  static void Apply();
};
