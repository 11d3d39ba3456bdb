#pragma once

#include "engine/audio/audio_clip.h"

// The game's own music and sound effects, made with the synthesiser the first time each is asked
// for and shared from then on (every scene load gets the same clips).
//
// The three themes loop without a seam: each is a whole number of bars long and every note,
// release included, has died away before the end, so the loop point falls on silence on both
// sides. Set the source's `loop` to true for them.
class GameSounds {
 public:
  GameSounds() = delete;

  static constexpr float MENU_BPM = 90.0f;
  static constexpr int MENU_BARS = 8;
  static constexpr float GAMEPLAY_BPM = 128.0f;
  static constexpr int GAMEPLAY_BARS = 8;
  static constexpr float MAP_BPM = 80.0f;
  static constexpr int MAP_BARS = 4;

  // Calm start-screen theme in C major: pads, a walking bass and a singing lead, 8 bars of 4/4.
  static engine::AudioClipPtr MenuTheme();
  // Driving flight theme in A minor: kick, snare and hats, an eighth-note bass, a square lead and
  // a counter-melody, 8 bars of 4/4.
  // At `tempoPercent` of its tempo (the player's game speed; 50..100), with the same pitches: the
  // notes are laid out again, not played slower. Each tempo is made once.
  static engine::AudioClipPtr GameplayTheme(int tempoPercent = 100);
  // A slow, wistful theme for the map between two flights: Am, F, C, G under a few high notes,
  // 4 bars of 4/4.
  static engine::AudioClipPtr MapTheme();
  // A short, soft tick for buttons and toggles.
  static engine::AudioClipPtr ButtonClick();
  // Three high-low alarm beeps: fuel is running low.
  static engine::AudioClipPtr LowFuelWarning();
  // The engine coughs and winds down, then a falling minor phrase: the tank is empty.
  static engine::AudioClipPtr EmptyTank();
  // A rising major arpeggio with a sparkle on top: the revive was granted.
  static engine::AudioClipPtr Revive();
  // A crash: a heavy low impact, then metal crumpling and rattling down.
  static engine::AudioClipPtr Crunch();
  // A hit: a short, dull knock on the airframe.
  static engine::AudioClipPtr Thump();
  // Leaving the level area: a rush of air that swells and falls away.
  static engine::AudioClipPtr Whoosh();
  // The propeller engine at mid revs, one second that loops without a seam: a buzzing 56 Hz
  // firing note with its overtones, chopped by the blades 28 times a second, over a low rush of
  // air. Played looping with its pitch following the revs.
  static engine::AudioClipPtr EngineDrone();

  // Makes every clip now, the map's tune and the two themes first, so that none is made when it
  // is first needed (the flight's first load would otherwise spend a fifth of a second
  // synthesising). Safe to run on a worker thread while the game goes on: a clip asked for
  // meanwhile waits for its own making, and the synthesiser touches nothing shared.
  static void Prepare();
};
