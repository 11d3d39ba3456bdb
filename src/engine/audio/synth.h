#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

// Makes sound clips in memory from tones, chords and noise, so that the game has its own music
// and effects. Everything is mixed in floats into a mono track at 44.1 kHz and turned into a
// 16-bit clip by Build. Deterministic: the noise has its own seeded generator and never draws
// from the game's shared random generator.
//
//   SynthTrack track(1.0f);
//   track.AddTone(0.0f, 0.2f, NoteFrequency(72), Waveform::Square, 0.4f, {0.005f, 0.05f, 0.5f,
//   0.1f}); track.AddNoiseBurst(0.0f, 0.3f, 0.5f, {0.001f, 0.1f, 0.0f, 0.0f}, 0.3f); AudioClipPtr
//   click = track.Build("Click");

enum class Waveform { Sine, Square, Triangle, Saw };

// Attack, decay and release in seconds; sustain a level 0..1 held from the end of the decay
// until the note's duration is over, after which it releases (so a note sounds for
// duration + release).
struct Envelope {
  float attack = 0.01f;
  float decay = 0.1f;
  float sustain = 0.7f;
  float release = 0.1f;
  // The level `t` seconds after the start of a note held for `duration` seconds.
  float LevelAt(float t, float duration) const;
};

// The frequency of a MIDI note number: 69 is A4 = 440 Hz, 60 middle C.
float NoteFrequency(int midiNote);

class SynthTrack {
 public:
  static constexpr int kSampleRate = 44100;

  explicit SynthTrack(float seconds, uint32_t noiseSeed = 1);

  float length() const;
  // A note at `frequency` Hz from `start` seconds. Notes that run past the end are cut.
  void AddTone(float start, float duration, float frequency, Waveform wave, float amplitude,
               const Envelope& envelope = {});
  // A tone whose pitch glides from `fromFrequency` to `toFrequency` over its duration.
  void AddSweep(float start, float duration, float fromFrequency, float toFrequency, Waveform wave,
                float amplitude, const Envelope& envelope = {});
  // Several notes (MIDI numbers) at once, sharing the amplitude.
  void AddChord(float start, float duration, std::initializer_list<int> midiNotes, Waveform wave,
                float amplitude, const Envelope& envelope = {});
  // White noise through a one-pole low-pass: `brightness` 1 leaves it white, towards 0 it
  // rumbles.
  void AddNoiseBurst(float start, float duration, float amplitude, const Envelope& envelope,
                     float brightness = 1.0f);

  // A melody: notes of `beats` each at `bpm`, one after another from `start`; a note of -1 is a
  // rest. Returns the time after the last note.
  struct Note {
    int midi;
    float beats;
  };
  float AddMelody(float start, float bpm, const std::vector<Note>& notes, Waveform wave,
                  float amplitude, const Envelope& envelope = {});

  // Scales the whole track by `gain`.
  void Scale(float gain);
  // The 16-bit clip. Peaks above full scale are brought down to it (the whole track is scaled,
  // so nothing clips); quieter tracks are kept as they are.
  AudioClipPtr Build(const std::string& name) const;

  const std::vector<float>& samples() const { return _samples; }

 private:
  size_t Index(float seconds) const;
  float NextNoise();

  std::vector<float> _samples;
  uint32_t _noise;
};

}  // namespace engine
