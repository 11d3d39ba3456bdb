/*
 * Builds sound by adding enveloped oscillator or filtered noise samples into a float track whose
 * length is fixed at construction. Chords and melodies come down to AddTone, itself a sweep with
 * equal ends. Calls add to what is there, so layers may overlap and exceed 1 until Build scales
 * its output, leaving the track untouched. Noise bursts share one running generator, so their
 * order changes the result.
 */
#include "engine/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace engine {

namespace {

constexpr double kTau = 6.283185307179586;

float Oscillator(Waveform wave, double phase) {  // phase in cycles, [0, 1)
  switch (wave) {
    case Waveform::Sine:
      return static_cast<float>(std::sin(kTau * phase));
    case Waveform::Square:
      return phase < 0.5 ? 1.0f : -1.0f;
    case Waveform::Triangle:
      return static_cast<float>(phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase);
    case Waveform::Saw:
      return static_cast<float>(2.0 * phase - 1.0);
  }
  return 0.0f;
}

}  // namespace

float Envelope::LevelAt(float t, float duration) const {
  if (t < 0.0f) return 0.0f;
  // The level while the note is still held. With attack 0.1, decay 0.1 and sustain 0.5, time 0.15
  // is halfway through the decay and gives 0.75.
  auto held = [&](float time) {
    if (attack > 0.0f && time < attack) return time / attack;
    const float afterAttack = time - std::max(attack, 0.0f);
    if (decay > 0.0f && afterAttack < decay) return 1.0f + (sustain - 1.0f) * (afterAttack / decay);
    return sustain;
  };
  if (t < duration) return held(t);
  if (release <= 0.0f) return 0.0f;
  const float released = t - duration;
  if (released >= release) return 0.0f;
  // Fades from the level reached at the end of the hold, not from sustain, so a note shorter than
  // its attack does not jump: held 0.05 s of a 0.1 s attack, it falls from 0.5.
  return held(duration) * (1.0f - released / release);
}

float NoteFrequency(int midiNote) {
  return 440.0f * std::pow(2.0f, static_cast<float>(midiNote - 69) / 12.0f);
}

// A zero seed is replaced because the xorshift steps in NextNoise would turn zero into zero
// forever.
SynthTrack::SynthTrack(float seconds, uint32_t noiseSeed)
    : _samples(static_cast<size_t>(std::max(seconds, 0.0f) * kSampleRate), 0.0f),
      _noise(noiseSeed == 0 ? 0x9e3779b9u : noiseSeed) {}

float SynthTrack::length() const {
  return static_cast<float>(_samples.size()) / kSampleRate;
}

// Clamped to the track, with the sample count itself allowed because callers use the result as an
// exclusive end.
size_t SynthTrack::Index(float seconds) const {
  return static_cast<size_t>(std::clamp(static_cast<double>(seconds) * kSampleRate, 0.0,
                                        static_cast<double>(_samples.size())));
}

float SynthTrack::NextNoise() {
  _noise ^= _noise << 13;
  _noise ^= _noise >> 17;
  _noise ^= _noise << 5;
  return static_cast<float>(_noise) / 2147483648.0f - 1.0f;
}

void SynthTrack::AddTone(float start, float duration, float frequency, Waveform wave,
                         float amplitude, const Envelope& envelope) {
  AddSweep(start, duration, frequency, frequency, wave, amplitude, envelope);
}

void SynthTrack::AddSweep(float start, float duration, float fromFrequency, float toFrequency,
                          Waveform wave, float amplitude, const Envelope& envelope) {
  const size_t first = Index(start);
  const size_t last = Index(start + duration + std::max(envelope.release, 0.0f));
  // Phase is accumulated sample by sample so that the wave stays continuous while the frequency
  // changes.
  double phase = 0.0;
  for (size_t i = first; i < last; ++i) {
    const float t = static_cast<float>(i - first) / kSampleRate;
    // The glide is complete at the end of the duration; the release tail stays at the final pitch.
    const float along = duration > 0.0f ? std::min(t / duration, 1.0f) : 1.0f;
    const double frequency = fromFrequency + (toFrequency - fromFrequency) * along;
    _samples[i] += amplitude * envelope.LevelAt(t, duration) * Oscillator(wave, phase);
    phase += frequency / kSampleRate;
    // Wraps into the range Oscillator expects, from either side: 1.25 becomes 0.25 and -0.25
    // becomes 0.75.
    if (phase >= 1.0 || phase < 0.0) phase -= std::floor(phase);
  }
}

void SynthTrack::AddChord(float start, float duration, std::initializer_list<int> midiNotes,
                          Waveform wave, float amplitude, const Envelope& envelope) {
  // Each note is added at the full amplitude, so three notes at 0.4 can peak near 1.2.
  for (int note : midiNotes)
    AddTone(start, duration, NoteFrequency(note), wave, amplitude, envelope);
}

void SynthTrack::AddNoiseBurst(float start, float duration, float amplitude,
                               const Envelope& envelope, float brightness) {
  const size_t first = Index(start);
  const size_t last = Index(start + duration + std::max(envelope.release, 0.0f));
  const float k = std::clamp(brightness, 0.001f, 1.0f);
  float filtered = 0.0f;
  for (size_t i = first; i < last; ++i) {
    const float t = static_cast<float>(i - first) / kSampleRate;
    // Moves a fraction k towards each new random value; smaller k smooths more and also lowers the
    // level.
    filtered += k * (NextNoise() - filtered);
    _samples[i] += amplitude * envelope.LevelAt(t, duration) * filtered;
  }
}

float SynthTrack::AddMelody(float start, float bpm, const std::vector<Note>& notes, Waveform wave,
                            float amplitude, const Envelope& envelope) {
  const float beat = bpm > 0.0f ? 60.0f / bpm : 0.5f;
  float t = start;
  for (const Note& n : notes) {
    const float duration = n.beats * beat;
    // Held for nine tenths of its slot, while t advances by all of it: at 120 bpm a one-beat note
    // holds 0.45 s and the next starts at 0.5 s.
    if (n.midi >= 0) AddTone(t, duration * 0.9f, NoteFrequency(n.midi), wave, amplitude, envelope);
    t += duration;
  }
  return t;
}

void SynthTrack::Scale(float gain) {
  for (float& s : _samples) s *= gain;
}

AudioClipPtr SynthTrack::Build(const std::string& name) const {
  float peak = 0.0f;
  for (float s : _samples) peak = std::max(peak, std::abs(s));
  // A peak of 1.6 gives a gain of 0.625; a silent track keeps 1, avoiding a division by zero.
  const float gain = peak > 1.0f ? 1.0f / peak : 1.0f;
  std::vector<int16_t> pcm(_samples.size());
  for (size_t i = 0; i < pcm.size(); ++i) {
    pcm[i] =
        static_cast<int16_t>(std::lround(std::clamp(_samples[i] * gain, -1.0f, 1.0f) * 32767.0f));
  }
  return std::make_shared<AudioClip>(name, std::move(pcm), kSampleRate, 1);
}

}  // namespace engine
