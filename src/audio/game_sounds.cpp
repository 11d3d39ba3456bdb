#include "audio/game_sounds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/synth.h"

using engine::AudioClipPtr;
using engine::Envelope;
using engine::NoteFrequency;
using engine::SynthTrack;
using engine::Waveform;

namespace {

constexpr int kRest = -1;

float BeatSeconds(float bpm) {
  return 60.0f / bpm;
}

// A chord progression of one chord per bar: MIDI notes of the pad and the bass root.
struct Bar {
  std::array<int, 3> pad;
  int bass;
};

AudioClipPtr BuildMenuTheme() {
  const float beat = BeatSeconds(GameSounds::MENU_BPM);
  const float bar = 4.0f * beat;
  SynthTrack track(bar * GameSounds::MENU_BARS, 11);

  // C - Am - F - G, twice.
  const std::array<Bar, 4> progression{{
      {{60, 64, 67}, 48},
      {{57, 60, 64}, 45},
      {{53, 57, 60}, 41},
      {{55, 59, 62}, 43},
  }};
  const Envelope pad{0.35f, 0.4f, 0.8f, 0.45f};
  const Envelope bass{0.01f, 0.25f, 0.6f, 0.15f};
  const Envelope pluck{0.005f, 0.18f, 0.0f, 0.05f};
  for (int i = 0; i < GameSounds::MENU_BARS; ++i) {
    const Bar& chord = progression[static_cast<size_t>(i % 4)];
    const float start = static_cast<float>(i) * bar;
    // The pad's release ends with its bar, so the next chord never smears into it.
    track.AddChord(start, bar - pad.release, {chord.pad[0], chord.pad[1], chord.pad[2]},
                   Waveform::Triangle, 0.07f, pad);
    // Bass on beats 1 and 3, the fifth on the way back.
    track.AddTone(start, 1.6f * beat, NoteFrequency(chord.bass), Waveform::Sine, 0.28f, bass);
    track.AddTone(start + 2.0f * beat, 1.6f * beat, NoteFrequency(chord.bass + 7), Waveform::Sine,
                  0.22f, bass);
    // A quiet broken-chord pluck on the off-beats, an octave up.
    for (int k = 0; k < 4; ++k) {
      const int note = chord.pad[static_cast<size_t>(k % 3)] + 12;
      track.AddTone(start + (static_cast<float>(k) + 0.5f) * beat, 0.2f, NoteFrequency(note),
                    Waveform::Sine, 0.06f, pluck);
    }
  }

  // clang-format off
  const std::vector<SynthTrack::Note> melody{
      {76, 1.5f}, {74, 0.5f}, {72, 1.0f}, {67, 1.0f},   // C
      {69, 1.5f}, {72, 0.5f}, {76, 2.0f},               // Am
      {77, 1.0f}, {76, 1.0f}, {74, 1.0f}, {72, 1.0f},   // F
      {74, 3.0f}, {kRest, 1.0f},                        // G
      {76, 1.0f}, {79, 1.0f}, {84, 1.5f}, {83, 0.5f},   // C
      {81, 2.0f}, {76, 2.0f},                           // Am
      {77, 1.0f}, {81, 1.0f}, {79, 1.0f}, {77, 1.0f},   // F
      {74, 1.0f}, {71, 1.0f}, {72, 1.5f}, {kRest, 0.5f} // G, home to C
  };
  // clang-format on
  const Envelope lead{0.03f, 0.2f, 0.55f, 0.18f};
  // Each note is shortened by its release so that it ends on its beat and the last one is silent
  // before the loop point.
  float at = 0.0f;
  for (const SynthTrack::Note& note : melody) {
    const float seconds = note.beats * beat;
    if (note.midi != kRest) {
      track.AddTone(at, seconds - lead.release, NoteFrequency(note.midi), Waveform::Triangle, 0.2f,
                    lead);
      // A faint octave-down sine makes the lead rounder.
      track.AddTone(at, seconds - lead.release, NoteFrequency(note.midi - 12), Waveform::Sine,
                    0.06f, lead);
    }
    at += seconds;
  }
  return track.Build("MenuTheme");
}

// One drum hit each.
void Kick(SynthTrack& track, float at) {
  track.AddSweep(at, 0.12f, 140.0f, 45.0f, Waveform::Sine, 0.5f, {0.002f, 0.1f, 0.0f, 0.03f});
}
void Snare(SynthTrack& track, float at) {
  track.AddNoiseBurst(at, 0.14f, 0.22f, {0.001f, 0.13f, 0.0f, 0.02f}, 0.6f);
  track.AddTone(at, 0.06f, 190.0f, Waveform::Triangle, 0.12f, {0.001f, 0.05f, 0.0f, 0.02f});
}
void HiHat(SynthTrack& track, float at, float amplitude) {
  track.AddNoiseBurst(at, 0.03f, amplitude, {0.001f, 0.028f, 0.0f, 0.01f}, 1.0f);
}

AudioClipPtr BuildGameplayTheme(int tempoPercent) {
  const float beat =
      BeatSeconds(GameSounds::GAMEPLAY_BPM * static_cast<float>(tempoPercent) / 100.0f);
  const float bar = 4.0f * beat;
  const float eighth = beat * 0.5f;
  SynthTrack track(bar * GameSounds::GAMEPLAY_BARS, 29);

  // Am - F - C - G, twice.
  const std::array<Bar, 4> progression{{
      {{57, 60, 64}, 45},
      {{53, 57, 60}, 41},
      {{55, 60, 64}, 48},
      {{55, 59, 62}, 43},
  }};
  const Envelope bass{0.004f, 0.08f, 0.5f, 0.04f};
  const Envelope stab{0.005f, 0.12f, 0.25f, 0.06f};
  for (int i = 0; i < GameSounds::GAMEPLAY_BARS; ++i) {
    const Bar& chord = progression[static_cast<size_t>(i % 4)];
    const float start = static_cast<float>(i) * bar;
    for (int b = 0; b < 4; ++b) {
      const float at = start + static_cast<float>(b) * beat;
      Kick(track, at);
      if (b == 1 || b == 3) Snare(track, at);
      HiHat(track, at + eighth, 0.09f);
      HiHat(track, at, 0.04f);
    }
    // Eighth-note bass, jumping to the octave on the last two of each bar.
    for (int e = 0; e < 8; ++e) {
      const int note = chord.bass - 12 + (e >= 6 ? 12 : 0);
      track.AddTone(start + static_cast<float>(e) * eighth, eighth - bass.release - 0.01f,
                    NoteFrequency(note), Waveform::Saw, 0.12f, bass);
    }
    // Chord stabs on the "and" of 2 and on 4.
    for (float offset : {1.5f, 3.0f}) {
      track.AddChord(start + offset * beat, eighth, {chord.pad[0], chord.pad[1], chord.pad[2]},
                     Waveform::Square, 0.025f, stab);
    }
  }

  // The lead: a hook of two bars, answered higher the second time round.
  // clang-format off
  const std::vector<SynthTrack::Note> hook{
      {76, 0.5f}, {76, 0.5f}, {kRest, 0.5f}, {72, 0.5f}, {74, 0.5f}, {76, 0.5f}, {77, 1.0f},
      {76, 0.5f}, {74, 0.5f}, {72, 0.5f}, {69, 0.5f}, {72, 1.0f}, {kRest, 1.0f},
      {76, 0.5f}, {79, 0.5f}, {kRest, 0.5f}, {79, 0.5f}, {81, 0.5f}, {79, 0.5f}, {76, 1.0f},
      {74, 0.5f}, {71, 0.5f}, {74, 0.5f}, {76, 0.5f}, {74, 1.0f}, {kRest, 1.0f},
  };
  // clang-format on
  const Envelope lead{0.008f, 0.1f, 0.5f, 0.06f};
  float at = 0.0f;
  for (int pass = 0; pass < 2; ++pass) {
    const int lift = pass == 0 ? 0 : 12;
    for (const SynthTrack::Note& note : hook) {
      const float seconds = note.beats * beat;
      if (note.midi != kRest) {
        track.AddTone(at, seconds - lead.release - 0.02f, NoteFrequency(note.midi + lift),
                      Waveform::Square, pass == 0 ? 0.05f : 0.035f, lead);
      }
      at += seconds;
    }
  }
  return track.Build(tempoPercent == 100 ? std::string("GameplayTheme")
                                         : "GameplayTheme" + std::to_string(tempoPercent));
}

AudioClipPtr BuildMapTheme() {
  const float bar = 4.0f * BeatSeconds(GameSounds::MAP_BPM);
  SynthTrack track(bar * GameSounds::MAP_BARS, 33);
  const Envelope pad{0.8f, 0.6f, 0.6f, 0.9f};
  const std::initializer_list<int> chords[] = {
      {57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {55, 59, 62}};
  for (int i = 0; i < GameSounds::MAP_BARS; ++i) {
    // Each pad rings on into the next chord; the last one has died away by the loop point, so
    // going round makes no click.
    const float held = i + 1 < GameSounds::MAP_BARS ? bar - 0.2f : bar - pad.release;
    track.AddChord(static_cast<float>(i) * bar, held, chords[i], Waveform::Sine, 0.10f, pad);
  }
  track.AddMelody(0.0f, GameSounds::MAP_BPM,
                  {{76, 2}, {72, 1}, {69, 1}, {72, 4}, {67, 2}, {69, 1}, {71, 1}, {72, 3}, {-1, 1}},
                  Waveform::Triangle, 0.10f, {0.02f, 0.3f, 0.4f, 0.5f});
  return track.Build("MapMusic");
}

AudioClipPtr BuildButtonClick() {
  SynthTrack track(0.08f, 3);
  track.AddTone(0.0f, 0.025f, 1400.0f, Waveform::Sine, 0.35f, {0.001f, 0.02f, 0.0f, 0.02f});
  track.AddTone(0.0f, 0.015f, 2800.0f, Waveform::Sine, 0.12f, {0.001f, 0.012f, 0.0f, 0.01f});
  track.AddNoiseBurst(0.0f, 0.01f, 0.15f, {0.0005f, 0.008f, 0.0f, 0.005f}, 0.8f);
  return track.Build("ButtonClick");
}

AudioClipPtr BuildLowFuelWarning() {
  SynthTrack track(1.0f, 5);
  const Envelope beep{0.005f, 0.03f, 0.8f, 0.03f};
  for (int i = 0; i < 3; ++i) {
    const float at = static_cast<float>(i) * 0.3f;
    track.AddTone(at, 0.11f, 880.0f, Waveform::Square, 0.18f, beep);
    track.AddTone(at + 0.14f, 0.11f, 660.0f, Waveform::Square, 0.18f, beep);
  }
  return track.Build("LowFuelWarning");
}

AudioClipPtr BuildEmptyTank() {
  SynthTrack track(2.2f, 7);
  // The engine coughs three times as it runs dry...
  for (int i = 0; i < 3; ++i) {
    const float at = static_cast<float>(i) * 0.16f;
    track.AddNoiseBurst(at, 0.07f, 0.35f, {0.002f, 0.06f, 0.0f, 0.02f}, 0.15f);
    track.AddTone(at, 0.06f, 70.0f, Waveform::Saw, 0.25f, {0.002f, 0.05f, 0.0f, 0.02f});
  }
  // ...winds down...
  track.AddSweep(0.45f, 0.9f, 260.0f, 55.0f, Waveform::Saw, 0.2f, {0.02f, 0.2f, 0.7f, 0.25f});
  // ...and a falling A minor phrase closes it.
  const Envelope note{0.01f, 0.15f, 0.5f, 0.2f};
  track.AddTone(1.1f, 0.25f, NoteFrequency(69), Waveform::Triangle, 0.25f, note);
  track.AddTone(1.38f, 0.25f, NoteFrequency(65), Waveform::Triangle, 0.25f, note);
  track.AddChord(1.66f, 0.3f, {57, 60, 64}, Waveform::Triangle, 0.13f, {0.01f, 0.1f, 0.6f, 0.2f});
  return track.Build("EmptyTank");
}

AudioClipPtr BuildRevive() {
  SynthTrack track(1.3f, 13);
  const Envelope note{0.005f, 0.1f, 0.6f, 0.15f};
  const std::array<int, 5> arpeggio{60, 64, 67, 72, 76};
  for (size_t i = 0; i < arpeggio.size(); ++i) {
    const float at = static_cast<float>(i) * 0.09f;
    track.AddTone(at, 0.18f, NoteFrequency(arpeggio[i]), Waveform::Triangle, 0.22f, note);
    track.AddTone(at, 0.18f, NoteFrequency(arpeggio[i] + 12), Waveform::Sine, 0.08f, note);
  }
  track.AddChord(0.48f, 0.4f, {72, 76, 79, 84}, Waveform::Triangle, 0.09f,
                 {0.01f, 0.2f, 0.6f, 0.35f});
  // A sparkle: a quick bright glide over the final chord.
  track.AddSweep(0.5f, 0.25f, 2000.0f, 3200.0f, Waveform::Sine, 0.05f, {0.01f, 0.1f, 0.3f, 0.1f});
  return track.Build("Revive");
}

AudioClipPtr BuildCrunch() {
  SynthTrack track(0.9f, 17);
  // The impact: a deep falling thud under a burst of dark noise...
  track.AddSweep(0.0f, 0.16f, 150.0f, 38.0f, Waveform::Sine, 0.6f, {0.001f, 0.12f, 0.0f, 0.04f});
  track.AddNoiseBurst(0.0f, 0.12f, 0.5f, {0.001f, 0.1f, 0.0f, 0.04f}, 0.25f);
  // ...then the airframe crumples: a dozen bright crackles, each a little later, softer and
  // duller than the one before...
  for (int i = 0; i < 12; ++i) {
    const float n = static_cast<float>(i);
    const float at = 0.03f + 0.045f * n + 0.012f * static_cast<float>(i % 3);
    track.AddNoiseBurst(at, 0.025f, 0.42f - 0.028f * n, {0.001f, 0.022f, 0.0f, 0.01f},
                        0.9f - 0.05f * n);
  }
  // ...and a metallic groan winds down under them.
  track.AddSweep(0.05f, 0.5f, 260.0f, 70.0f, Waveform::Saw, 0.12f, {0.01f, 0.2f, 0.4f, 0.2f});
  return track.Build("Crunch");
}

AudioClipPtr BuildThump() {
  SynthTrack track(0.35f, 19);
  track.AddSweep(0.0f, 0.12f, 110.0f, 48.0f, Waveform::Sine, 0.7f, {0.001f, 0.1f, 0.0f, 0.05f});
  track.AddTone(0.0f, 0.05f, 220.0f, Waveform::Triangle, 0.15f, {0.001f, 0.04f, 0.0f, 0.02f});
  track.AddNoiseBurst(0.0f, 0.06f, 0.3f, {0.001f, 0.05f, 0.0f, 0.03f}, 0.12f);
  return track.Build("Thump");
}

AudioClipPtr BuildWhoosh() {
  SynthTrack track(1.3f, 23);
  // Noise swells and fades; overlapping layers from dull to bright and back make the rush of air
  // seem to pass by.
  const float brightness[] = {0.08f, 0.16f, 0.3f, 0.16f, 0.08f};
  for (int i = 0; i < 5; ++i) {
    const float at = 0.12f * static_cast<float>(i);
    track.AddNoiseBurst(at, 0.3f, 0.22f, {0.25f, 0.1f, 0.7f, 0.35f}, brightness[i]);
  }
  track.AddSweep(0.1f, 0.7f, 500.0f, 160.0f, Waveform::Sine, 0.04f, {0.3f, 0.2f, 0.6f, 0.25f});
  return track.Build("Whoosh");
}

AudioClipPtr BuildEngineDrone() {
  // Every tone makes a whole number of cycles in the second and the noise is cross-faded into its
  // own beginning, so the end meets the start exactly.
  constexpr int kRate = SynthTrack::kSampleRate;
  constexpr float kFiring = 56.0f;
  constexpr float kChop = 28.0f;
  constexpr float kTwoPi = 6.2831853f;
  constexpr int kFade = kRate / 20;
  std::vector<float> noise(static_cast<size_t>(kRate + kFade));
  uint32_t state = 77;
  // Two smoothing stages: the rush stays under the band where the chimes and alarms sing (one
  // stage left a hiss up to the top of the hearing range that masked them).
  float low = 0.0f, lower = 0.0f;
  for (float& n : noise) {
    state = state * 1664525u + 1013904223u;
    const float white = static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
    low += 0.05f * (white - low);
    lower += 0.05f * (low - lower);
    n = lower;
  }
  std::vector<float> mixed(static_cast<size_t>(kRate));
  float peak = 0.0f;
  for (int i = 0; i < kRate; ++i) {
    const float t = static_cast<float>(i) / kRate;
    float tone = 0.0f;
    for (int k = 1; k <= 9; ++k) {
      // Odd overtones a little stronger: the rasp of the cylinders.
      const float weight = (k % 2 == 1 ? 1.0f : 0.6f) / static_cast<float>(k);
      tone += weight * std::sin(kTwoPi * kFiring * static_cast<float>(k) * t);
    }
    const float chop = 0.7f + 0.3f * std::cos(kTwoPi * kChop * t);
    float air = noise[static_cast<size_t>(i)];
    if (i < kFade) {
      const float w = static_cast<float>(i) / kFade;
      air = air * w + noise[static_cast<size_t>(kRate + i)] * (1.0f - w);
    }
    const float sample = 0.5f * tone * chop + 2.2f * air;
    mixed[static_cast<size_t>(i)] = sample;
    peak = std::max(peak, std::abs(sample));
  }
  std::vector<int16_t> samples(mixed.size());
  const float gain = 0.8f * 32767.0f / std::max(peak, 0.0001f);
  for (size_t i = 0; i < mixed.size(); ++i)
    samples[i] = static_cast<int16_t>(std::lround(mixed[i] * gain));
  return std::make_shared<engine::AudioClip>("EngineDrone", std::move(samples), kRate);
}

}  // namespace

AudioClipPtr GameSounds::MenuTheme() {
  static const AudioClipPtr clip = BuildMenuTheme();
  return clip;
}

AudioClipPtr GameSounds::GameplayTheme(int tempoPercent) {
  // One kept clip for each of the game's speeds (made once, safely from any thread); another
  // tempo is made afresh.
  switch (tempoPercent) {
    case 100: {
      static const AudioClipPtr clip = BuildGameplayTheme(100);
      return clip;
    }
    case 85: {
      static const AudioClipPtr clip = BuildGameplayTheme(85);
      return clip;
    }
    case 70: {
      static const AudioClipPtr clip = BuildGameplayTheme(70);
      return clip;
    }
    default:
      return BuildGameplayTheme(std::clamp(tempoPercent, 50, 100));
  }
}

AudioClipPtr GameSounds::MapTheme() {
  static const AudioClipPtr clip = BuildMapTheme();
  return clip;
}

AudioClipPtr GameSounds::ButtonClick() {
  static const AudioClipPtr clip = BuildButtonClick();
  return clip;
}

AudioClipPtr GameSounds::LowFuelWarning() {
  static const AudioClipPtr clip = BuildLowFuelWarning();
  return clip;
}

AudioClipPtr GameSounds::EmptyTank() {
  static const AudioClipPtr clip = BuildEmptyTank();
  return clip;
}

AudioClipPtr GameSounds::Revive() {
  static const AudioClipPtr clip = BuildRevive();
  return clip;
}

AudioClipPtr GameSounds::Crunch() {
  static const AudioClipPtr clip = BuildCrunch();
  return clip;
}

AudioClipPtr GameSounds::Thump() {
  static const AudioClipPtr clip = BuildThump();
  return clip;
}

AudioClipPtr GameSounds::Whoosh() {
  static const AudioClipPtr clip = BuildWhoosh();
  return clip;
}

AudioClipPtr GameSounds::EngineDrone() {
  static const AudioClipPtr clip = BuildEngineDrone();
  return clip;
}

void GameSounds::Prepare() {
  for (const auto make : {MapTheme, MenuTheme, EngineDrone, ButtonClick, LowFuelWarning, EmptyTank,
                          Revive, Crunch, Thump, Whoosh}) {
    make();
  }
  GameplayTheme();
}
